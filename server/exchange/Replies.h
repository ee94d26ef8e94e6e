#pragma once
// Bodies the server answers with, each with its content type.

#include "platform/foundation/Value.h"
#include "server/exchange/HttpForward.h"

namespace server {

namespace replies {

inline constexpr const char* kJsonType = "application/json; charset=utf-8";

// Compact JSON; "{base}" in any text becomes `baseUrl` (catalogue addresses are stored so).
void json(httplib::Response& response, const platform::Value& value, const std::string& baseUrl = {});
void text(httplib::Response& response, const std::string& text);
void html(httplib::Response& response, const std::string& title, const std::string& body, int status = 200);
void gif(httplib::Response& response);  // a transparent 1×1 picture

// A copy of `value` with "{base}" replaced by `baseUrl` in every text.
platform::Value withBase(const platform::Value& value, const std::string& baseUrl);

}  // namespace replies

}  // namespace server
