/*
 * Converts the generated workload records into diary records field by field; the times are
 * narrowed to 32-bit integers.
 */
#include "bench/diary/bench_records.h"

#include "bench/common/diary_workload.h"

CDiaryRecordList WorkloadRecords(std::size_t count) {
    CDiaryRecordList list;
    list.reserve(count);
    for (const workload::Record& w : workload::Generate(count)) {
        CDiaryRecordDlg r;
        r.m_timeStart = static_cast<std::int32_t>(w.start);
        r.m_timeExpire = static_cast<std::int32_t>(w.expire);
        r.m_strState = w.state;
        r.m_strTitle = w.title;
        r.m_strContent = w.content;
        r.m_strRemark = w.remark;
        r.m_strWeather = w.weather;
        list.push_back(std::move(r));
    }
    return list;
}
