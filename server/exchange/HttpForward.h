#pragma once
// The HTTP library's request and answer, named without its header: the server's own headers
// pass them by reference, so only the sources that read or write them parse the library.

#include <functional>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

// What the HTTP library calls for one route.
using HttpHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

}  // namespace server
