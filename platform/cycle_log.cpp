/*
 * Writes measurement cycles as CSV lines. ReportCycle passes a record to the current machine's
 * log, and CsvCycleLog stamps it with its clock's UTC time, adds the compass label from ArrowTable
 * and flushes.
 */
#include "platform/cycle_log.h"

#include <ctime>

#include "direction/vane.h"
#include "platform/clock.h"
#include "platform/machine.h"

namespace ws {

void ReportCycle(const CycleRecord& record) {
  if (CycleLog* log = CurrentMachine().log)
    log->Record(record);
}

std::string FormatUtc(std::int64_t utc_ms) {
  // Whole seconds give the date and the remainder the fraction: 1767225600123 becomes
  // 2026-01-01T00:00:00.123Z.
  const std::time_t seconds = static_cast<std::time_t>(utc_ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(utc_ms % 1000));
  return text;
}

CsvCycleLog::CsvCycleLog(std::FILE* stream, bool owns_stream, bool write_header, Clock& clock)
    : stream_(stream), owns_stream_(owns_stream), clock_(clock) {
  if (write_header) {
    std::fprintf(stream_, "%s\n", kCycleLogHeader);
    std::fflush(stream_);
  }
}

CsvCycleLog::~CsvCycleLog() {
  // A borrowed stream stays open for its owner.
  if (owns_stream_)
    std::fclose(stream_);
}

void CsvCycleLog::Record(const CycleRecord& record) {
  // The flush counts as part of the write, because buffered output can fail only when it reaches
  // the file.
  const bool written =
      std::fprintf(stream_, "%s,%lld,%u,%s,%u,%.3f,%.3f\n",
                   FormatUtc(clock_.UtcMilliseconds()).c_str(),
                   static_cast<long long>(record.cycle), unsigned{record.code},
                   std::string(ArrowTable[record.code & 15].label).c_str(), unsigned{record.edges},
                   record.speed_kmh, record.average_kmh) > 0 &&
      std::fflush(stream_) == 0;
  if (!written && !failed_) {
    std::fprintf(stderr,
                 "windstation: warning: the cycle log cannot be written any more; "
                 "the measurements go on\n");
  }
  // This remembers just the latest outcome, so a run of failures warns once and a success in
  // between arms the warning again.
  failed_ = !written;
}

}  // namespace ws
