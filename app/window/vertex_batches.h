#pragma once
#include <cstdint>
#include <vector>

namespace app_window {

/// One frame of the window as a list of triangle batches, recorded before
/// anything is drawn. Two uses: a frame equal to the one on screen need not
/// be drawn at all (the window rests), and consecutive draws with the same
/// texture go out as one batch (one call to the renderer instead of one per
/// quad). Needs no SDL: the front end hands the batches to SDL_RenderGeometry.
class VertexBatches {
  public:
    /// Laid out like SDL_Vertex (position, 8-bit colour, texture coordinate).
    struct Vertex {
        float x, y;
        std::uint8_t r, g, b, a;
        float u, v;
    };
    /// Triangles with one texture (nullptr: none). Indices count from the
    /// batch's first vertex.
    struct Batch {
        const void* texture;
        std::size_t firstVertex, vertexCount;
        std::size_t firstIndex, indexCount;
    };
    /// What lies under everything: black bars around the screen area, the
    /// area in its colour; the batches are clipped to the area.
    struct Backdrop {
        int x = 0, y = 0, width = 0, height = 0;
        std::uint8_t r = 0, g = 0, b = 0;
        bool operator==(const Backdrop&) const = default;
    };

    void Clear();
    void SetBackdrop(const Backdrop& backdrop) { backdrop_ = backdrop; }
    /// Adds triangles; they join the last batch when it has the same
    /// texture, since drawing them in one call keeps their order.
    void Add(const void* texture, const Vertex* vertices, std::size_t vertexCount,
             const int* indices, std::size_t indexCount);
    /// Everything added so far is the 3D scene, drawn at the render scale;
    /// what follows (the UI) is drawn at full size and never joins a scene
    /// batch.
    void EndScene() { sceneBatches_ = batches_.size(); }
    /// How many of the batches are the 3D scene's.
    std::size_t sceneBatchCount() const { return sceneBatches_; }

    const Backdrop& backdrop() const { return backdrop_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const Vertex* vertices(const Batch& b) const { return vertices_.data() + b.firstVertex; }
    const int* indices(const Batch& b) const { return indices_.data() + b.firstIndex; }

    /// The same picture: same backdrop, same batches, bit for bit.
    bool SameAs(const VertexBatches& other) const;

  private:
    Backdrop backdrop_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::size_t sceneBatches_ = 0;
};

}  // namespace app_window
