// The workload's records as diary records, for the diary's benchmarks.
#pragma once

#include <cstddef>

#include "diary/diaryrecorddlg.h"

CDiaryRecordList WorkloadRecords(std::size_t count);
