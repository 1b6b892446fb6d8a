/*
 * Screenshots a chosen desktop window, saves it as a 24-bit BMP file, and keeps the capture
 * dialog's settings in a TAVCFG file. capture_window_titles fills the window list. capture_window
 * finds the window by title, raises it and lets events run, then re-reads its position. It trims
 * the frame and crop margins through capture_area and grabs that screen area; any failure gives an
 * empty image with a message. save_capture turns the image into bytes with bitmap_file_bytes and
 * writes them after checking the folder, the name and overwriting.
 */
#include "frontend/capture_tool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

#include "config/config_files.h"
#include "core/keyed_text.h"
#include "core/paths.h"
#include "core/text.h"

namespace tav {

namespace {

// " 1" to " 8" and the value straight after: the key is the number in the
// first two characters.
const keyed::Format<CaptureSettings>& capture_settings_format() {
    using namespace keyed;
    using S = CaptureSettings;
    // The folder is written for whoever reads the file, but a new start
    // takes it from the next game launched instead.
    static const Field<S> folderWrittenOnly(
        1, [](S&, std::string_view, Reading&) {},
        [](const S& s, Writing& w) { w.line(1, s.folder); });
    // One static format serves both reading and writing. Because field 1's reader does nothing,
    // read_capture_settings leaves settings.folder as it was.
    static const Format<S> format(  //
        LineShape::columns(2), {kCaptureSettingsHeader, Header::Check::Skipped},
        {
            folderWrittenOnly,
            integer(2, &S::fileType),
            flag(3, &S::removeTitleBars),
            flag(4, &S::closeAfterSave),
            text(5, &S::cropLeft),
            text(6, &S::cropRight),
            text(7, &S::cropTop),
            text(8, &S::cropBottom),
        });
    return format;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

CaptureResult failed(std::string message) {
    return {std::nullopt, std::move(message)};
}

// Lists the windows again and matches by handle. This gives nullopt when listing fails or the
// window has gone.
std::optional<platform::TopWindow> window_by_handle(platform::DesktopWindows& desktop,
                                                    std::uint64_t handle) {
    const auto windows = desktop.list_top_windows();
    if (!windows) return std::nullopt;
    for (const auto& w : *windows)
        if (w.handle == handle) return w;
    return std::nullopt;
}

CaptureResult capture(platform::DesktopWindows& desktop, const CaptureRequest& request,
                      const std::function<void()>& process_events) {
    // The trimmed title is compared exactly, letter case included, with each window's title.
    const std::string title = trim(request.title);
    if (title.empty()) return failed(kCaptureFailed);
    const auto windows = desktop.list_top_windows();
    if (!windows) return failed(kCaptureFailed);
    // The first visible window with that title is taken. If it is minimised, the capture fails
    // rather than looking further.
    const auto found = std::find_if(windows->begin(), windows->end(),
                                    [&](const auto& w) { return w.visible && w.title == title; });
    if (found == windows->end() || found->minimised) return failed(kCaptureFailed);
    if (!desktop.raise_window(found->handle)) return failed(kCaptureFailed);
    // Running events here lets the raise take effect before the position is read again.
    if (process_events) process_events();

    // Where it is now that it is in front.
    const auto shown = window_by_handle(desktop, found->handle);
    if (!shown || shown->minimised) return failed(kCaptureFailed);
    // Frame extents are asked for only when title bars are removed; otherwise every margin is
    // zero.
    const platform::FrameExtents frame =
        request.removeTitleBars ? desktop.frame_extents(found->handle) : platform::FrameExtents{};
    const auto area = capture_area(*shown, frame, request);
    if (!area) return failed(kCaptureFailed);

    auto image = desktop.capture_screen_area(area->left, area->top, area->width, area->height);
    if (!image) return failed(kCaptureFailed);
    return {std::move(image), {}};
}

// Writes low byte first: put_le(out, 0x12345678, 2) appends 0x78 then 0x56.
void put_le(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A plain prefix test that is case-sensitive. An empty folder never matches.
bool inside_folder(std::string_view path, std::string_view folder) {
    return !folder.empty() && path.size() >= folder.size() &&
           path.substr(0, folder.size()) == folder;
}

}  // namespace

std::string capture_settings_text(const CaptureSettings& settings) {
    return capture_settings_format().text(settings);
}

void read_capture_settings(std::string_view text, CaptureSettings& settings) {
    capture_settings_format().read(text, settings);
}

bool load_capture_settings(const Context& ctx, CaptureSettings& settings) {
    const auto text = read_text_file(tavcfg_file(ctx, kCaptureSettingsFile));
    if (!text) return false;
    read_capture_settings(*text, settings);
    return true;
}

bool save_capture_settings(const Context& ctx, const CaptureSettings& settings) {
    if (ctx.flags.readonlymode) return false;
    return platform::replace_file_atomically(tavcfg_file(ctx, kCaptureSettingsFile),
                                             capture_settings_text(settings));
}

// "PROGRAM MANAGER" is searched for anywhere in the title, but the other markers only in its first
// 20 characters. So a title with "Tavrin" after character 20 is still listed.
bool left_out_of_capture_list(std::string_view title) {
    const std::string all = upper(title);
    const std::string head = all.substr(0, 20);
    if (contains(all, "PROGRAM MANAGER")) return true;
    if (contains(head, "TAVRIN") || contains(head, "MAINFORM")) return true;
    // The development tools' windows: a source file open in an editor, or
    // the IDE itself.
    for (const char* extension : {".CPP", ".CXX", ".HPP"})
        if (contains(head, extension)) return true;
    return contains(all, "QT CREATOR");
}

std::vector<std::string> capture_window_titles(const std::vector<platform::TopWindow>& windows) {
    std::vector<std::string> titles;
    for (const auto& w : windows) {
        // Untitled, hidden and minimised windows are skipped, since capture could not use them.
        if (w.title.empty() || !w.visible || w.minimised) continue;
        if (left_out_of_capture_list(w.title)) continue;
        titles.push_back(w.title);
    }
    // The list is never empty: when nothing qualifies, it holds one empty title.
    if (titles.empty()) titles.emplace_back();
    return titles;
}

int crop_pixels(std::string_view text) {
    return text_to_number(text);
}

// Example: a window at 100,50 sized 640x480, with frame margins 4 left, 4 right, 30 top and 4
// bottom, title bars removed and a left crop of "10". That gives left 114, top 80, right 736 and
// bottom 526, so the area is 622x446.
std::optional<CaptureArea> capture_area(const platform::TopWindow& window,
                                        const platform::FrameExtents& frame,
                                        const CaptureRequest& request) {
    int left = window.left;
    int top = window.top;
    int right = window.left + window.width;
    int bottom = window.top + window.height;
    if (request.removeTitleBars) {
        left += frame.left;
        right -= frame.right;
        top += frame.top;
        bottom -= frame.bottom;
    }
    left += crop_pixels(request.cropLeft);
    right -= crop_pixels(request.cropRight);
    top += crop_pixels(request.cropTop);
    bottom -= crop_pixels(request.cropBottom);
    // Margins that meet or cross give no area, so the capture fails.
    if (right <= left || bottom <= top) return std::nullopt;
    return CaptureArea{left, top, right - left, bottom - top};
}

CaptureResult capture_window(platform::DesktopWindows& desktop, const CaptureRequest& request,
                             const std::function<void()>& process_events) {
    // Exceptions become a failed result. A std::exception's text is added under the error message.
    try {
        return capture(desktop, request, process_events);
    } catch (const std::exception& e) {
        return failed(std::string(kCaptureFailedWithError) + "\n" + e.what());
    } catch (...) {
        return failed(kCaptureFailed);
    }
}

std::string bitmap_file_bytes(const platform::ScreenImage& image) {
    // Negative sizes are treated as 0, which gives a header with no pixel data.
    const auto width = static_cast<std::uint32_t>(std::max(image.width, 0));
    const auto height = static_cast<std::uint32_t>(std::max(image.height, 0));
    // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, so the stride is 16.
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    // 54 bytes of headers come first: the 14-byte file header and the 40-byte info header.
    const std::uint32_t dataSize = stride * height;
    std::string out;
    out.reserve(54 + dataSize);
    out += "BM";
    put_le(out, 54 + dataSize, 4);
    put_le(out, 0, 4);
    put_le(out, 54, 4);
    put_le(out, 40, 4);  // BITMAPINFOHEADER
    put_le(out, width, 4);
    put_le(out, height, 4);
    put_le(out, 1, 2);
    put_le(out, 24, 2);
    put_le(out, 0, 4);  // no compression
    put_le(out, dataSize, 4);
    put_le(out, 2835, 4);  // 72 dots an inch
    put_le(out, 2835, 4);
    put_le(out, 0, 4);
    put_le(out, 0, 4);
    // A positive height makes the rows bottom-up, so the image's last row is written first.
    for (std::uint32_t row = height; row-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = image.at(static_cast<int>(x), static_cast<int>(row));
            // Each pixel's low, middle and high bytes are written in that order, which BMP reads
            // as blue, green and red.
            out += static_cast<char>(p & 0xFF);
            out += static_cast<char>((p >> 8) & 0xFF);
            out += static_cast<char>((p >> 16) & 0xFF);
        }
        // Padding bytes bring each row up to the stride.
        out.append(stride - width * 3, '\0');
    }
    return out;
}

CaptureSaveResult save_capture(Context& ctx, std::string_view folder, std::string_view name,
                               std::string_view type, const platform::ScreenImage& image) {
    CaptureSaveResult result;
    const std::string f = trim(folder);
    const std::string n = trim(name);
    if (f.empty()) {
        ctx.dialogs.message(kCaptureNoFolder, Icon::Error);
        result.outcome = CaptureSave::NoFolder;
        return result;
    }
    if (n.empty()) {
        ctx.dialogs.message(kCaptureNoName, Icon::Error);
        result.outcome = CaptureSave::NoName;
        return result;
    }
    // The folder is joined with no separator added, so it needs its trailing one, which
    // browse_capture_folder supplies. The type is appended straight after the name.
    result.file = f + n + trim(type);
    // The working folder is the program folder: a relative folder lies in it.
    const std::string path =
        result.file.front() == platform::kSep ? result.file : ctx.programFolder + result.file;
    // When a file is found, the path find_existing returns is the one that gets overwritten.
    const auto existing = platform::find_existing(path);
    if (existing) {
        // Yes is the default answer; only an explicit No keeps the existing file.
        if (ctx.dialogs.message(kCaptureOverwrite, Icon::Warning, Buttons::YesNo, Answer::Yes) ==
            Answer::No) {
            result.outcome = CaptureSave::Kept;
            return result;
        }
    }
    if (!platform::replace_file_atomically(existing.value_or(path), bitmap_file_bytes(image))) {
        ctx.dialogs.message("Error: Failed to save screenshot file \"" + result.file +
                                "\", error is: -\nThe file could not be written.",
                            Icon::Error);
        result.outcome = CaptureSave::Failed;
        return result;
    }
    // The message shows the file as entered, which may be relative to the program folder.
    ctx.dialogs.message("Screenshot successfully saved to file: \"" + result.file + "\".");
    result.outcome = CaptureSave::Saved;
    return result;
}

std::optional<std::string> browse_capture_folder(Context& ctx, std::string_view current) {
    const std::string field = trim(current);
    const std::string start = field.empty() ? ctx.programFolder : resolve_path(ctx, field);
    auto chosen = ctx.dialogs.pick_folder("Screenshot Folder", start);
    if (!chosen) return std::nullopt;
    std::string folder = with_separator(*chosen);
    // A folder inside the program folder is stored relative. Example: program folder "/opt/t/" and
    // choice "/opt/t/shots" give "shots/", which save_capture later resolves against the program
    // folder.
    if (inside_folder(folder, ctx.programFolder)) folder.erase(0, ctx.programFolder.size());
    return folder;
}

}  // namespace tav
