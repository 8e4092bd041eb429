#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace Platform {

void FontConfigWarmUp::Start()
{
    Wait();
    // Fontconfig sets its configuration up once for the whole process; a second caller meanwhile is safe and
    // would only do the same work again.
    worker_ = std::thread([] { FcInit(); });
}

}  // namespace Platform
