#pragma once
// Mesa's GL driver keeps a few small allocations after its last context is gone; the leak
// checker of sanitizer builds would blame them on the test. Allocations made while an
// IgnoreDriverLeaks lives are not reported.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace dm::test {

struct IgnoreDriverLeaks {
  IgnoreDriverLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
  }
  ~IgnoreDriverLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  IgnoreDriverLeaks(const IgnoreDriverLeaks&) = delete;
  IgnoreDriverLeaks& operator=(const IgnoreDriverLeaks&) = delete;
};

}  // namespace dm::test
