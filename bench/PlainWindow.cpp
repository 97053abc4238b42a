// plain_window: the reference for the game's start-up. A bare SDL program that does what the
// game's window must do before the player sees anything: start SDL's video, open a resizable
// window of the game's size, make a vsync renderer, fill one streaming texture of the window's
// size, present it once and exit. bench/startup times it side by side with the game.
//   plain_window [WIDTH HEIGHT]   (default 540 960, the game's reference screen)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "plain_window: usage: plain_window [WIDTH HEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "plain_window: SDL could not start video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("plain_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "plain_window: could not open the window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    // One frame of plain pixels, uploaded and presented the way the game shows its surface.
    std::vector<Uint32> pixels(std::size_t(width) * std::size_t(height), 0xFFF4EEE0u);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * int(sizeof(Uint32)));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
