#include "app/window/vertex_batches.h"

#include <cstring>

namespace app_window {

void VertexBatches::Clear() {
    backdrop_ = {};
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    sceneBatches_ = 0;
}

void VertexBatches::Add(const void* texture, const Vertex* vertices, std::size_t vertexCount,
                        const int* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (batches_.size() == sceneBatches_ || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0, indices_.size(), 0});
    Batch& batch = batches_.back();
    const int base = static_cast<int>(batch.vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(indices[i] + base);
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
}

bool VertexBatches::SameAs(const VertexBatches& other) const {
    if (!(backdrop_ == other.backdrop_) || vertices_.size() != other.vertices_.size() ||
        indices_.size() != other.indices_.size() || batches_.size() != other.batches_.size() ||
        sceneBatches_ != other.sceneBatches_)
        return false;
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const Batch& a = batches_[i];
        const Batch& b = other.batches_[i];
        if (a.texture != b.texture || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount)
            return false;
    }
    if (vertices_.empty()) return true;
    return std::memcmp(vertices_.data(), other.vertices_.data(),
                       vertices_.size() * sizeof(Vertex)) == 0 &&
           std::memcmp(indices_.data(), other.indices_.data(), indices_.size() * sizeof(int)) == 0;
}

}  // namespace app_window
