/*
 * Wraps curl_easy_init so that new handles take trusted_certificate as their CA file when it is
 * set.
 */
#include "NetTest.h"

#include <curl/curl.h>

extern "C" CURL* __real_curl_easy_init();

extern "C" CURL* __wrap_curl_easy_init() {
    CURL* easy = __real_curl_easy_init();
    const std::string& file = orvane::test::trusted_certificate;
    if (!file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, file.c_str());
    return easy;
}
