#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ws {

class Clock;

// The figures of one measurement cycle, as the screen shows them.
struct CycleRecord {
  std::int64_t cycle;
  std::uint8_t code;
  std::uint16_t edges;
  double speed_kmh;
  double average_kmh;
};

class CycleLog {
 public:
  virtual ~CycleLog() = default;
  virtual void Record(const CycleRecord& record) = 0;
};

// Hands the record to the installed log, if there is one.
void ReportCycle(const CycleRecord& record);

// One CSV line per cycle, flushed at once so that a reader following the file sees every
// cycle as it ends. A write that fails is reported once on standard error and the
// measurements go on.
class CsvCycleLog final : public CycleLog {
 public:
  // Writes to `stream` (closed at the end when `owns_stream`), the header line first when
  // `write_header`; the time of each line comes from `clock`.
  CsvCycleLog(std::FILE* stream, bool owns_stream, bool write_header, Clock& clock);
  ~CsvCycleLog() override;
  CsvCycleLog(const CsvCycleLog&) = delete;
  CsvCycleLog& operator=(const CsvCycleLog&) = delete;

  void Record(const CycleRecord& record) override;

 private:
  std::FILE* stream_;
  bool owns_stream_;
  Clock& clock_;
  bool failed_ = false;
};

inline constexpr const char* kCycleLogHeader = "time,cycle,code,point,edges,speed_kmh,average_kmh";

// 2026-12-22T12:53:31.123Z
std::string FormatUtc(std::int64_t utc_ms);

}  // namespace ws
