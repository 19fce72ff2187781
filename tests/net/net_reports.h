// The engine's errors and warnings, collected for the life of the object from any thread.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "zyr.h"

namespace zyrtest {

// The callbacks are plain functions without an object, so the reports live in static storage
// shared by every ReportLog. Keep one alive at a time: making a second clears the first's reports,
// and destroying either unhooks the callbacks for both.
class ReportLog {
 public:
  ReportLog() {
    Reports().clear();
    zyr::SetErrorCallback(Collect);
    zyr::SetWarningCallback(Collect);
  }
  ~ReportLog() {
    zyr::SetErrorCallback(nullptr);
    zyr::SetWarningCallback(nullptr);
  }
  std::vector<std::string> All() const {
    std::lock_guard lock(Mutex());
    return Reports();
  }
  // Matches whole reports, not parts of them, on a copy from All(), so the lock is not held while
  // comparing.
  int Count(const std::string& text) const {
    int count = 0;
    for (const std::string& report : All()) count += report == text;
    return count;
  }
  bool Has(const std::string& text) const { return Count(text) > 0; }
  void Clear() {
    std::lock_guard lock(Mutex());
    Reports().clear();
  }

 private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }
  static void Collect(const char* message) {
    std::lock_guard lock(Mutex());
    Reports().push_back(message);
  }
};

}  // namespace zyrtest
