#include "platform/os/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace os {

namespace {

size_t Collect(char* data, size_t size, size_t n, void* user) {
  auto* out = static_cast<std::string*>(user);
  // Answers here are a few lines; refuse anything absurd.
  if (out->size() + size * n > (16u << 20)) return 0;
  out->append(data, size * n);
  return size * n;
}

// No transfer may stall below this rate for the whole read time-out.
constexpr long kLowSpeedBytes = 1;

}  // namespace

bool HttpGet(const std::string& url, std::string& body, std::string* error, long timeoutMs) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* c = curl_easy_init();
  if (!c) {
    if (error) *error = "cannot start HTTP client";
    return false;
  }
  std::string data;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, (timeoutMs + 999) / 1000);
  // Bound the whole request too, so no answer can hold the caller much longer.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 2 * timeoutMs);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &data);
  CURLcode rc = curl_easy_perform(c);
  curl_easy_cleanup(c);
  if (rc != CURLE_OK) {
    if (error) *error = curl_easy_strerror(rc);
    return false;
  }
  body = std::move(data);
  return true;
}

}  // namespace os
