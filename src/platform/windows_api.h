// The few Windows functions the tool calls outside its windows: the Windows and
// System folders, the platform code of the setup-kit's GetWinPlatform and the
// release of a window's input-method context.
//
// On Linux there is no Windows folder: HostWindows answers folders it was given
// (the shell passes the program folder or a folder of the user's choice), reports
// the NT platform, and records each input-method release, which has nothing to
// free here.  Tests and batch runs use the same class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvale::platform {

// Platform codes of GetWinPlatform (OSVERSIONINFO.dwPlatformId).
inline constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr int VER_PLATFORM_WIN32_NT = 2;

struct ImeRelease {
    std::int32_t window = 0;
    std::int32_t context = 0;
    friend bool operator==(const ImeRelease&, const ImeRelease&) = default;
};

class WindowsApi {
public:
    virtual ~WindowsApi() = default;
    virtual std::string GetWindowsDirectory() = 0;
    virtual std::string GetSystemDirectory() = 0;
    virtual int GetWinPlatform() = 0;
    virtual void ImmReleaseContext(std::int32_t window, std::int32_t context) = 0;
};

class HostWindows : public WindowsApi {
public:
    HostWindows() = default;
    HostWindows(std::string windows_dir, std::string system_dir)
        : windows_dir_(std::move(windows_dir)), system_dir_(std::move(system_dir)) {}

    void set_windows_directory(std::string dir) { windows_dir_ = std::move(dir); }
    void set_system_directory(std::string dir) { system_dir_ = std::move(dir); }

    std::string GetWindowsDirectory() override { return windows_dir_; }
    std::string GetSystemDirectory() override { return system_dir_; }
    int GetWinPlatform() override { return VER_PLATFORM_WIN32_NT; }
    void ImmReleaseContext(std::int32_t window, std::int32_t context) override {
        ime_releases_.push_back({window, context});
    }

    const std::vector<ImeRelease>& ime_releases() const { return ime_releases_; }

private:
    std::string windows_dir_;
    std::string system_dir_;
    std::vector<ImeRelease> ime_releases_;
};

// A folder on another computer: a UNC path, beginning with two backslashes
// ("\\server\share").  A mapped drive letter is not one, nor is a host path.
bool is_network_path(std::string_view path);

}  // namespace korvale::platform
