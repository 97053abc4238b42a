// first_present_probe: preloaded into a program (LD_PRELOAD) by startup_bench, it writes one
// byte to the file descriptor named by ML_FIRST_PRESENT_FD when the program's first
// SDL_RenderPresent returns, so the bench can time exec to the first frame on screen the same
// way for the game and for plain_window, without either of them knowing.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

struct SDL_Renderer;

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::atomic<bool> told = false;
    if (real) real(renderer);
    if (told.exchange(true)) return;
    if (const char* fd = std::getenv("ML_FIRST_PRESENT_FD")) {
        const char byte = 1;
        [[maybe_unused]] ssize_t written = write(std::atoi(fd), &byte, 1);
    }
}
