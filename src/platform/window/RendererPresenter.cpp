/*
 * Draws pictures through an SDL renderer: each show uploads the whole picture to one streaming
 * texture and presents it over black.
 */
#include <SDL.h>

#include "platform/picture/Bitmap.h"
#include "platform/window/WindowPresenter.h"

namespace {
class RendererPresenter : public WindowPresenter {
 public:
  RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture) : renderer_(renderer), texture_(texture) {}
  ~RendererPresenter() override {
    // The texture goes first: destroying the renderer frees its textures too, leaving texture_
    // dangling.
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  void show(const TBitmap* picture) override {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // With null, only the black clear is presented.
    if (picture) {
      SDL_UpdateTexture(texture_, nullptr, picture->pixels(), picture->width() * static_cast<int>(sizeof(Pixel)));
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  }
  // The logical size makes SDL deliver mouse events in picture pixels, so handleInput must not
  // convert them again.
  bool mapsMouse() const override { return true; }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
};
}  // namespace

std::unique_ptr<WindowPresenter> makeRendererPresenter(SDL_Window* window, int width, int height) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);  // the driver the player named
  if (!renderer) return nullptr;
  SDL_RenderSetLogicalSize(renderer, width, height);
  // Whole factors only: 512 x 432 in a 1920 x 1080 window is drawn doubled, 1024 x 864.
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (!texture) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return std::make_unique<RendererPresenter>(renderer, texture);
}
