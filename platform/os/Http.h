#pragma once
// Plain HTTP GET. Connect and read time-outs are 5000 ms each; an HTTP error
// status counts as a failure.
#include <string>

namespace os {

bool HttpGet(const std::string& url, std::string& body, std::string* error = nullptr, long timeoutMs = 5000);

}  // namespace os
