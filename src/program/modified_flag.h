#pragma once
// Whether a data window holds changes its file lacks (-1) or not (0). Every assignment is
// counted, so that a later look can tell whether the window was changed (or saved) since.

#include <cstdint>

namespace tq {

class ModifiedFlag {
 public:
  ModifiedFlag& operator=(int16_t value) {
    value_ = value;
    ++sets_;
    return *this;
  }
  operator int16_t() const { return value_; }
  // How often the flag was set: unchanged as long as nothing touched the window's changes.
  uint32_t sets() const { return sets_; }

 private:
  int16_t value_ = 0;
  uint32_t sets_ = 0;
};

}  // namespace tq
