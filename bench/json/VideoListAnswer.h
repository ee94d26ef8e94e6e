#pragma once
// A video-list answer as the site sends it for one page: 30 video records of 48 text
// fields with Chinese titles, in the answer envelope ("error", "data", "num").

#include <string>

std::string videoListAnswer();
