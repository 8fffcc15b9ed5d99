#include "yardstick.h"

namespace pixtune::bench {

Work MakeYardstick(Yardstick /*yardstick*/, int /*threads*/) {
    return {};
}

}  // namespace pixtune::bench
