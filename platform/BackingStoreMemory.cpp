#include "BackingStoreMemory.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace Platform {

namespace {

void MapIn(std::uintptr_t first, std::uintptr_t last, std::uintptr_t page)
{
#ifdef MADV_POPULATE_WRITE
    // One call sets up all page tables; a kernel without this advice refuses it and the writes below do it.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
    // The first write to each page still costs on virtual machines; the store's content is not yet defined,
    // and the first paint covers all of it.
    for (std::uintptr_t at = first; at < last; at += page) *reinterpret_cast<volatile unsigned char*>(at) = 0;
}

}  // namespace

void BackingStoreWarmUp::Start(QWidget& window)
{
    Wait();
    // X11's store (shared memory) and the offscreen one are images from their creation on. Others, Wayland's
    // among them, make their buffers only at the first paint and would hand out a device without memory.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("offscreen")) return;
    // Asking for the native handle creates the native window, and with it the store.
    window.winId();
    QBackingStore* store = window.backingStore();
    if (store == nullptr || window.size().isEmpty()) return;
    if (store->size() != window.size()) store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    const auto begin = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto end = begin + static_cast<std::uintptr_t>(image->sizeInBytes());
    // Only whole pages of the image: the neighbouring memory is not ours to touch.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
    const std::uintptr_t last = end & ~(page - 1);
    if (begin == 0 || last <= first) return;
    mapping_.Start([first, last, page] { MapIn(first, last, page); });
}

}  // namespace Platform
