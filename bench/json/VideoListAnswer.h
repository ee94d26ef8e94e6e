#pragma once
// A video-list answer as the site sends it: video records of 48 text fields with Chinese
// titles, in the answer envelope ("error", "data", "num"); one page holds 30.

#include <string>

std::string videoListAnswer(int videos = 30);
// One JSON object of `keys` integer members ("key0": 0, ...), as a hostile or huge answer.
std::string manyKeysObject(int keys);
