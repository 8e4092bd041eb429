#include "FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace Platform {

void ReadFontConfiguration()
{
    // Fontconfig sets its configuration up once for the whole process; a second caller meanwhile is safe and
    // would only do the same work again.
    FcInit();
}

}  // namespace Platform
