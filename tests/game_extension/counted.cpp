#include "counted.h"

namespace velmor_test {

int Counted::constructed = 0;
int Counted::copied = 0;
int Counted::destroyed = 0;

} // namespace velmor_test
