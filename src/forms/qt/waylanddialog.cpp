// SPDX-License-Identifier: MIT
// Qt 6.4 tells a Wayland compositor a dialog's parent, but not that it is a modal dialog: there is
// no standard way yet, and GNOME's own, gtk_shell1, is what GTK's dialogs use. Its two objects
// are described here by hand, as far as this program speaks them, at version 1: a request on the
// shell that gives a surface its GNOME extension, and the surface's "set_modal".
#include "forms/qt/waylanddialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace forms {

namespace {

// libwayland takes the argument types unqualified, as its generated code has them.
const wl_interface* kNoTypes[6] = {};

// Every request up to the one used, in order, and every event the compositor may send at this
// version: an event of a kind not described here would end the connection.
const wl_message kSurfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", kNoTypes},
    {"set_modal", "", kNoTypes},
    {"unset_modal", "", kNoTypes},
};
const wl_message kSurfaceEvents[] = {
    {"configure", "a", kNoTypes},
    {"configure_edges", "2a", kNoTypes},
};
const wl_interface kGtkSurface = {"gtk_surface1", 1, 3, kSurfaceRequests, 2, kSurfaceEvents};
constexpr uint32_t kSetModal = 1;

const wl_interface* kGetSurfaceTypes[] = {&kGtkSurface, &wl_surface_interface};
const wl_message kShellRequests[] = {{"get_gtk_surface", "no", kGetSurfaceTypes}};
const wl_message kShellEvents[] = {{"capabilities", "u", kNoTypes}};
const wl_interface kGtkShell = {"gtk_shell1", 1, 1, kShellRequests, 1, kShellEvents};
constexpr uint32_t kGetGtkSurface = 0;

void Announced(void* data, wl_registry*, uint32_t name, const char* interface_name, uint32_t)
{
    if (std::strcmp(interface_name, kGtkShell.name) == 0)
        *static_cast<uint32_t*>(data) = name;
}

void Withdrawn(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener kRegistryListener = {Announced, Withdrawn};

// The shell's extension on this display, bound once; its objects and their events stay on a
// queue of their own, away from Qt's.
struct Extension {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_proxy* shell = nullptr;
};

Extension& ExtensionOf(wl_display* display)
{
    // A later application object (the tests make several) has a display of its own; what the
    // old one had went with its connection.
    static Extension extension;
    if (extension.display == display)
        return extension;
    extension = Extension{display, wl_display_create_queue(display), nullptr};
    auto* on_queue = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(on_queue), extension.queue);
    wl_registry* registry = wl_display_get_registry(on_queue);
    wl_proxy_wrapper_destroy(on_queue);
    uint32_t name = 0;
    wl_registry_add_listener(registry, &kRegistryListener, &name);
    wl_display_roundtrip_queue(display, extension.queue);
    if (name != 0)
        extension.shell = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kGtkShell, 1));
    wl_registry_destroy(registry);
    return extension;
}

void MarkModal(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr)
        return;
    auto* display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
    auto* surface = static_cast<wl_proxy*>(native->nativeResourceForWindow("surface", window));
    if (display == nullptr || surface == nullptr)
        return;
    Extension& extension = ExtensionOf(display);
    if (extension.shell == nullptr)
        return;
    // Nothing here reads the compositor's events; dropping them keeps the queue empty.
    wl_display_dispatch_queue_pending(display, extension.queue);
    wl_proxy* gtk_surface = wl_proxy_marshal_flags(extension.shell, kGetGtkSurface, &kGtkSurface,
                                                   wl_proxy_get_version(extension.shell), 0, nullptr, surface);
    if (gtk_surface == nullptr)
        return;
    wl_proxy_marshal_flags(gtk_surface, kSetModal, nullptr, wl_proxy_get_version(gtk_surface), 0);
    wl_display_flush(display);
    // Version 1 has no request that ends the object; the compositor ends it with the surface.
    QObject::connect(window, &QObject::destroyed, [gtk_surface] { wl_proxy_destroy(gtk_surface); });
}

// Waits for the box's first exposure: Qt gives the surface its role and parent only once the box
// is shown, and draws on it only after this event, which is when the compositor places it.
class FirstExposure : public QObject {
public:
    explicit FirstExposure(QWindow* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            MarkModal(static_cast<QWindow*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

void MarkModalForTheCompositor(QWidget& box)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    box.winId();
    if (QWindow* window = box.windowHandle())
        new FirstExposure(window);
}

} // namespace forms
