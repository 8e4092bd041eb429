#pragma once

namespace Platform {

// Fontconfig reads its configuration and its cache of every installed font on the first font anybody asks for:
// several milliseconds that the first text measurement would otherwise wait for. Run on a second thread before
// the application object exists, it does that reading while Qt connects to the display.
void ReadFontConfiguration();

}  // namespace Platform
