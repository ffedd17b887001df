#include "host/screen_refresh.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "host/console.h"
#include "host/picture_display.h"
#include "host/picture_png.h"
#include "host/video_mode.h"

namespace korva {

namespace {

long last_refresh_ms = -RefreshIntervalMs;
long last_saved_ms = 0;
long save_cost_ms = 0;

const std::string& picture_file() {
    static const std::string path = [] {
        const char* value = std::getenv("KORVA_SCREEN_PNG");
        return std::string(value ? value : "");
    }();
    return path;
}

// Nowhere to show or save a picture: drawing only fills the framebuffer.
bool picture_goes_somewhere() { return console.is_terminal || !picture_file().empty(); }

// A large picture takes a while to encode: saving waits ten times as long as
// the last one took, so that it never takes more than a tenth of the time.
void save_picture(bool now) {
    Framebuffer& frame = video.frame;
    if (picture_file().empty() || !frame.unsaved) return;
    long started = real_time_ms();
    if (!now && started - last_saved_ms < std::max(RefreshIntervalMs, 10 * save_cost_ms)) return;
    save_picture_png(frame, picture_file());
    frame.unsaved = false;
    last_saved_ms = real_time_ms();
    save_cost_ms = last_saved_ms - started;
}

void refresh(bool save_now) {
    Framebuffer& frame = video.frame;
    if (!frame.active()) return;
    if (console.is_terminal) {
        show_picture(frame);
    } else {
        frame.changed = ScreenArea{};
    }
    save_picture(save_now);
    last_refresh_ms = real_time_ms();
}

bool picture_changed() {
    const Framebuffer& frame = video.frame;
    return frame.active() && (!frame.changed.empty() || (frame.unsaved && !picture_file().empty()));
}

}  // namespace

void screen_before_mode_change() {
    if (picture_changed()) refresh(true);
}

void screen_mode_changed() {
    if (video.frame.active()) {
        refresh(true);
    } else {
        close_picture();
    }
}

void screen_refresh_if_due() {
    if (picture_changed() && picture_goes_somewhere() && real_time_ms() - last_refresh_ms >= RefreshIntervalMs)
        refresh(false);
}

void screen_before_waiting() {
    if (picture_changed()) refresh(true);
}

bool screen_needs_watching() { return picture_shown(); }

void screen_while_waiting() { show_picture(video.frame); }

void screen_suspend() { close_picture(); }

void screen_resume() {
    if (video.frame.active() && console.is_terminal) refresh(false);
}

void screen_at_exit() {
    if (video.frame.active()) save_picture(true);
    close_picture();
}

}  // namespace korva
