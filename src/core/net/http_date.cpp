#include "core/net/http_date.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "common/public/number_util.h"
#include "common/public/string_util.h"

namespace orvane::net {

int64_t parseHttpDate(std::string_view text) {
    using namespace std::chrono;
    enum Field { WeekDay, Day, Month, Year, Hour, Minute, Second, FieldCount };

    std::vector<std::string_view> fields;
    if (contains(text, ',')) split_string(text, fields, ", \t:", {}, {});
    fields.resize(FieldCount);

    constexpr int kLatestYear = 9999;
    const year_month january = year(std::clamp(parse_int(fields[Year]), 0, kLatestYear)) / January;
    const months month(value_index(fields[Month], "Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec"));
    const sys_seconds time = sys_days((january + month) / 1) + days(parse_int(fields[Day]) - int64_t{1}) +
                             hours(parse_int(fields[Hour])) + minutes(parse_int(fields[Minute])) +
                             seconds(parse_int(fields[Second]));
    return std::max<int64_t>(time.time_since_epoch().count(), -1);
}

}  // namespace orvane::net
