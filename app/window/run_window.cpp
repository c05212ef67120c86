#include "app/window/run_window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/pointer_feed.h"
#include "app/frontend/screen_viewport.h"
#include "app/window/key_map.h"
#include "app/window/scene_painter.h"
#include "app/window/sdl_audio.h"
#include "app/window/sdl_haptics.h"
#include "app/window/text_cache.h"
#include "app/window/texture_cache.h"
#include "engine/base/log.h"
#include "engine/loop/world.h"
#include "engine/platform/device_memory.h"
#include "engine/platform/file_write.h"
#include "engine/platform/target_frame_rate.h"
#include "engine/render/quality_levels.h"
#include "engine/ui/input_field.h"

namespace app_window {
namespace {

// Frame pacing when the renderer cannot wait for the display's refresh.
constexpr double kUnsyncedFrameSeconds = 1.0 / 60.0;

std::string OrDefault(const std::string& value, const char* fallback) {
    return value.empty() ? std::string(fallback) : value;
}

/// An SDL stream into `bytes` (writes and seeks only), so that a picture is
/// encoded in memory and reaches its file whole, through ReplaceFile.
class MemoryStream {
  public:
    MemoryStream() : rw_(SDL_AllocRW()) {
        if (!rw_) return;
        rw_->type = SDL_RWOPS_UNKNOWN;
        rw_->hidden.unknown.data1 = this;
        rw_->size = [](SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); };
        rw_->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
            MemoryStream& s = Of(rw);
            const Sint64 from = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at_)
                                                        : static_cast<Sint64>(s.bytes.size());
            if (from + offset < 0) return -1;
            s.at_ = static_cast<std::size_t>(from + offset);
            return from + offset;
        };
        rw_->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
        rw_->write = [](SDL_RWops* rw, const void* data, std::size_t size,
                        std::size_t count) -> std::size_t {
            MemoryStream& s = Of(rw);
            const std::size_t n = size * count;
            if (s.bytes.size() < s.at_ + n) s.bytes.resize(s.at_ + n);
            if (n > 0) std::memcpy(s.bytes.data() + s.at_, data, n);
            s.at_ += n;
            return count;
        };
        rw_->close = [](SDL_RWops*) { return 0; };  // freed by its owner
    }
    ~MemoryStream() {
        if (rw_) SDL_FreeRW(rw_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    SDL_RWops* rw() const { return rw_; }
    std::vector<std::uint8_t> bytes;

  private:
    static MemoryStream& Of(SDL_RWops* rw) {
        return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
    }
    SDL_RWops* rw_;
    std::size_t at_ = 0;
};

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".png";
}

/// One run of the window: SDL, the window, the caches, the loop. Torn down
/// in reverse order of setup by the destructor, whatever failed.
class Session {
  public:
    Session(engine::World& world, const WindowOptions& options)
        : world_(world),
          options_(options),
          feed_(options.pointerFeed ? *options.pointerFeed : ownFeed_) {
        feed_.SetScreen(world.screen());
    }
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Open();
    void Run();

  private:
    void HandleEvent(const SDL_Event& e);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void UpdatePause();
    bool Rest(SDL_Event& e);
    void SyncTextInput();
    void RefreshViewport();
    engine::Vector2 WindowPointToScreen(float x, float y) const;
    engine::Vector2 NormalizedToScreen(float x, float y) const;
    void SaveScreenshot();
    /// Draws the frame (at the render scale); false when nothing changed.
    bool Paint(engine::World& world, bool force);
    /// A target of `width` x `height` pixels for drawing below full size.
    SDL_Texture* ScaledTarget(int width, int height);

    engine::World& world_;
    const WindowOptions& options_;
    frontend::PointerFeed ownFeed_;
    frontend::PointerFeed& feed_;  // the options' feed, or ownFeed_

    bool sdlStarted_ = false;
    bool ttfStarted_ = false;
    bool imageStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<ScenePainter> painter_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    SDL_Texture* scaledTarget_ = nullptr;
    int scaledWidth_ = 0;
    int scaledHeight_ = 0;

    frontend::ScreenViewport viewport_;
    int windowWidth_ = 1;  // window points
    int windowHeight_ = 1;
    int drawableWidth_ = 1;  // renderer pixels (more than points on high-DPI screens)
    int drawableHeight_ = 1;

    bool running_ = true;
    bool focusLost_ = false;
    bool minimised_ = false;
    bool background_ = false;
    bool paused_ = false;
    bool screenshotDue_ = false;
    bool screenshotTaken_ = false;
    bool redrawDue_ = true;  // the window needs a whole picture (shown, resized, exposed)
    bool drew_ = false;      // the last frame drew, so it is to be presented
};

Session::~Session() {
    world_.SetDrawHook({});
    engine::SetDeviceMemoryProvider({});
    if (scaledTarget_) SDL_DestroyTexture(scaledTarget_);
    haptics_.reset();
    audio_.reset();
    painter_.reset();
    texts_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (imageStarted_) IMG_Quit();
    if (ttfStarted_) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
}

bool Session::Open() {
    // Fingers drive the primary pointer through the pointer feed; SDL's own
    // finger-to-mouse copies would press it twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("Window: SDL could not start: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    audio_ = std::make_unique<SdlAudio>();
    audio_->Open();
    haptics_ = std::make_unique<SdlHaptics>();
    haptics_->Open();
    if (TTF_Init() == 0)
        ttfStarted_ = true;
    else
        engine::Log::Error(std::string("Window: SDL_ttf could not start: ") + TTF_GetError());
    imageStarted_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;

    frontend::WindowSize size = frontend::WindowSizeFor(world_.screen(), options_.windowHeight);
    if (options_.windowWidth > 0) size.width = options_.windowWidth;
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        engine::Log::Error(std::string("Window: no window: ") + SDL_GetError());
        return false;
    }
    const Uint32 flags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        engine::Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        engine::Log::Info(std::string("Window: renderer ") + info.name +
                          (vsync_ ? ", vsync" : ", no vsync"));
    }

    textures_ = std::make_unique<TextureCache>(
        renderer_, options_.contentRoot.empty() ? std::string("content") : options_.contentRoot,
        OrDefault(options_.emojiFontPath, kDefaultEmojiFontPath));
    texts_ = std::make_unique<TextCache>(renderer_, OrDefault(options_.fontPath, kDefaultFontPath));
    painter_ = std::make_unique<ScenePainter>(renderer_, *textures_, *texts_);

    // The device's memory as SDL reports it, for the quality tiers.
    engine::SetDeviceMemoryProvider([] { return SDL_GetSystemRAM(); });

    // Typed text flows only while an input field has the focus.
    SDL_StopTextInput();
    RefreshViewport();
    return true;
}

void Session::RefreshViewport() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    if (SDL_GetRendererOutputSize(renderer_, &drawableWidth_, &drawableHeight_) != 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
    // The game's screen takes the window's shape, so the game fills it (a
    // landscape window shows the widest portrait screen in its middle).
    const engine::Screen screen = frontend::ScreenFor(drawableWidth_, drawableHeight_);
    if (!(screen == world_.screen())) world_.screen() = screen;
    const frontend::ScreenViewport fresh =
        frontend::ScreenViewport::Fit(world_.screen(), drawableWidth_, drawableHeight_);
    if (fresh.scale != viewport_.scale) texts_->Clear();
    viewport_ = fresh;
    feed_.SetScreen(world_.screen());
}

engine::Vector2 Session::WindowPointToScreen(float x, float y) const {
    // The centre of the pixel the pointer is on, in drawable pixels.
    const float sx = windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / windowWidth_ : 1;
    const float sy = windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / windowHeight_ : 1;
    return viewport_.ToScreen({(x + 0.5f) * sx, (y + 0.5f) * sy});
}

engine::Vector2 Session::NormalizedToScreen(float x, float y) const {
    return viewport_.ToScreen(
        {x * static_cast<float>(drawableWidth_), y * static_cast<float>(drawableHeight_)});
}

void Session::UpdatePause() {
    const bool pause = minimised_ || background_ || (options_.pauseOnFocusLoss && focusLost_);
    if (pause == paused_) return;
    paused_ = pause;
    if (options_.onPause) options_.onPause(world_, pause);
    world_.SendApplicationPause(pause);
}

void Session::SyncTextInput() {
    const bool wanted = engine::InputField::Focused() != nullptr;
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Session::HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            RefreshViewport();
            redrawDue_ = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            redrawDue_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            feed_.CancelAll();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            redrawDue_ = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            running_ = false;
            break;
        default:
            break;
    }
    UpdatePause();
}

void Session::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_q && (key.keysym.mod & KMOD_CTRL) != 0) {
        running_ = false;
        return;
    }
    if (engine::InputField* field = engine::InputField::Focused()) {
        // While a field has the focus, typing belongs to it: letters, digits
        // and space come as text input, editing keys act on the field, and
        // none of them reach the game's key queries.
        const auto edited = [this](engine::Key k) {
            if (options_.onFieldKey) options_.onFieldKey(world_, k);
        };
        if (code == SDLK_BACKSPACE) {
            edited(engine::Key::Backspace);
            field->Backspace();
            return;
        }
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
            edited(engine::Key::Enter);
            field->Submit();
            return;
        }
        if (code == SDLK_ESCAPE) {
            edited(engine::Key::Escape);
            field->DeactivateInputField();
            return;
        }
        const std::optional<engine::Key> k = KeyFromSdl(code);
        if (k &&
            (*k == engine::Key::Left || *k == engine::Key::Right || *k == engine::Key::Up ||
             *k == engine::Key::Down) &&
            !key.repeat)
            world_.input().PressKey(*k);
        return;
    }
    if (key.repeat) return;
    if (const std::optional<engine::Key> k = KeyFromSdl(code)) world_.input().PressKey(*k);
}

void Session::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            running_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background_ = true;
            feed_.CancelAll();
            UpdatePause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                feed_.MouseDown(WindowPointToScreen(static_cast<float>(e.button.x),
                                                    static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                feed_.MouseUp(WindowPointToScreen(static_cast<float>(e.button.x),
                                                  static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                feed_.MouseMove(WindowPointToScreen(static_cast<float>(e.motion.x),
                                                    static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
            feed_.FingerDown(e.tfinger.fingerId, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            feed_.FingerMove(e.tfinger.fingerId, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            feed_.FingerUp(e.tfinger.fingerId, NormalizedToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            HandleKey(e.key);
            break;
        case SDL_TEXTINPUT:
            if (engine::InputField* field = engine::InputField::Focused()) {
                if (options_.onTextTyped) options_.onTextTyped(world_, e.text.text);
                field->Type(e.text.text);
            }
            break;
        default:
            break;
    }
}

bool Session::Rest(SDL_Event& e) {
    // Until input comes or the game's next timed event is due, but no longer
    // than the longest frame: game logic without a time of its own (a
    // condition checked every frame) still runs now and then.
    const double wait =
        std::min(world_.SecondsUntilNextTimedEvent(), static_cast<double>(options_.maxFrameTime));
    const int ms = static_cast<int>(wait * 1000.0);
    return ms > 0 && SDL_WaitEventTimeout(&e, ms) == 1;
}

void Session::SaveScreenshot() {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, drawableWidth_, drawableHeight_, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        engine::Log::Error(std::string("Window: screenshot failed: ") + SDL_GetError());
        return;
    }
    const std::string& path = options_.screenshotPath;
    MemoryStream encoded;
    int result = encoded.rw() ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     shot->pixels, shot->pitch)
                              : -1;
    if (result == 0)
        result = EndsWithPng(path) ? IMG_SavePNG_RW(shot, encoded.rw(), 0)
                                   : SDL_SaveBMP_RW(shot, encoded.rw(), 0);
    SDL_FreeSurface(shot);
    if (result != 0) {
        engine::Log::Error("Window: screenshot to " + path + " failed: " + SDL_GetError());
        return;
    }
    // Never through a link planted at the name, and the old picture stays
    // whole until the new one is.
    try {
        engine::ReplaceFile(path,
                            std::string_view(reinterpret_cast<const char*>(encoded.bytes.data()),
                                             encoded.bytes.size()));
    } catch (const engine::FileError& e) {
        engine::Log::Error(std::string("Window: screenshot failed: ") + e.what());
        return;
    }
    engine::Log::Info("Window: screenshot saved to " + path);
}

SDL_Texture* Session::ScaledTarget(int width, int height) {
    if (scaledTarget_ && scaledWidth_ == width && scaledHeight_ == height) return scaledTarget_;
    if (scaledTarget_) SDL_DestroyTexture(scaledTarget_);
    scaledTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
    scaledWidth_ = width;
    scaledHeight_ = height;
    if (!scaledTarget_)
        engine::Log::Error(std::string("Window: no target for the render scale: ") +
                           SDL_GetError());
    return scaledTarget_;
}

bool Session::Paint(engine::World& w, bool force) {
    // Below full render scale the 3D scene is drawn into a smaller target
    // and scaled up to the window, as a phone's render pipeline does; the UI
    // is drawn over it at the window's own resolution.
    const float scale = engine::QualityLevels::CurrentRenderScale();
    const int width = std::max(1, static_cast<int>(static_cast<float>(drawableWidth_) * scale));
    const int height = std::max(1, static_cast<int>(static_cast<float>(drawableHeight_) * scale));
    const bool sameTarget = scaledTarget_ && scaledWidth_ == width && scaledHeight_ == height;
    SDL_Texture* target = scale < 1 ? ScaledTarget(width, height) : nullptr;
    painter_->SetSceneTarget(target, scale);
    // A new target starts empty: the frame is drawn whole into it.
    return painter_->Paint(w, viewport_, force || (target && !sameTarget));
}

void Session::Run() {
    world_.SetDrawHook([this](engine::World& w) {
        drew_ = Paint(w, redrawDue_ || screenshotDue_);
        if (drew_) redrawDue_ = false;
        if (screenshotDue_) {
            screenshotDue_ = false;
            screenshotTaken_ = true;
            SaveScreenshot();
        }
    });

    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int frames = 0;
    // The window rests while the screen is still: a frame that drew nothing
    // new is not presented, and the next one waits for input or for the
    // game's next timed event. Frames are not waited for while a screenshot
    // is pending (it counts frames), another input source feeds every frame
    // (it may press at any frame) or a recording reads every frame's input;
    // unchanged frames are still neither drawn nor presented then.
    bool resting = false;
    while (running_) {
        // Every frame: some window systems resize without telling us first.
        RefreshViewport();
        SyncTextInput();
        SDL_Event e;
        const bool screenshotPending = !options_.screenshotPath.empty() && !screenshotTaken_;
        if (resting && !screenshotPending && !options_.beforeFrame && !options_.frameInput &&
            Rest(e))
            HandleEvent(e);
        while (running_ && SDL_PollEvent(&e)) HandleEvent(e);
        if (!running_) break;
        if (minimised_ || background_) {
            // Nothing is shown; wait for the window to come back without
            // spinning, and do not count the time away as a frame.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / ticksPerSecond;
        // The game's frame rate caps the loop. Without a cap, presenting waits
        // for the display's refresh, and a frame that did not present (or a
        // renderer that cannot wait) is paced by the clock.
        const int cap = engine::TargetFrameRate();
        const double shortest =
            cap > 0 ? 1.0 / cap : ((!vsync_ || resting) ? kUnsyncedFrameSeconds : 0.0);
        if (elapsed < shortest) {
            SDL_Delay(static_cast<Uint32>((shortest - elapsed) * 1000.0));
            elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticksPerSecond;
        }
        last = SDL_GetPerformanceCounter();
        const float dt = options_.fixedFrameTime > 0
                             ? options_.fixedFrameTime
                             : std::min(static_cast<float>(elapsed), options_.maxFrameTime);

        ++frames;
        screenshotDue_ = !options_.screenshotPath.empty() && !screenshotTaken_ &&
                         frames >= std::max(1, options_.screenshotAfterFrames);
        // Another input source first: a script's touches go into the feed
        // and reach the engine with the real ones.
        if (options_.beforeFrame) options_.beforeFrame(world_);
        feed_.Apply(world_.input());
        if (options_.frameInput) options_.frameInput(world_);
        world_.Step(dt);
        if (drew_) SDL_RenderPresent(renderer_);
        resting = !drew_;

        if (screenshotTaken_ && options_.quitAfterScreenshot) running_ = false;
        if (options_.maxFrames > 0 && frames >= options_.maxFrames) running_ = false;
        if (options_.closeRequested && options_.closeRequested()) running_ = false;
    }
    world_.SendApplicationQuit();
}

}  // namespace

int RunWindow(engine::World& world, const WindowOptions& options) {
    Session session(world, options);
    if (!session.Open()) return 1;
    session.Run();
    return 0;
}

}  // namespace app_window
