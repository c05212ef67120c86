// The window's draw list: draws in a row with one texture become one batch
// in the same order, and a frame compares equal to another only when it
// would draw exactly the same picture.
#include <gtest/gtest.h>

#include <vector>

#include "app/window/vertex_batches.h"

namespace {

using app_window::VertexBatches;

const int kTextureA = 0, kTextureB = 0;  // only their addresses matter

// A quad at x with colour value `shade`.
void AddQuad(VertexBatches& list, const void* texture, float x, std::uint8_t shade = 255) {
    const VertexBatches::Vertex v[4] = {{x, 0, shade, shade, shade, 255, 0, 1},
                                        {x, 1, shade, shade, shade, 255, 0, 0},
                                        {x + 1, 1, shade, shade, shade, 255, 1, 0},
                                        {x + 1, 0, shade, shade, shade, 255, 1, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    list.Add(texture, v, 4, indices, 6);
}

TEST(VertexBatches, DrawsInARowWithOneTextureShareABatch) {
    VertexBatches list;
    AddQuad(list, &kTextureA, 0);
    AddQuad(list, &kTextureA, 2);
    AddQuad(list, nullptr, 4);
    AddQuad(list, &kTextureA, 6);
    ASSERT_EQ(list.batches().size(), 3u) << "a different texture between them splits them";
    const VertexBatches::Batch& first = list.batches()[0];
    EXPECT_EQ(first.vertexCount, 8u);
    ASSERT_EQ(first.indexCount, 12u);
    const int* indices = list.indices(first);
    EXPECT_EQ(std::vector<int>(indices + 6, indices + 12), (std::vector<int>{4, 5, 6, 4, 6, 7}))
        << "the second quad's indices point at its own vertices";
    EXPECT_EQ(list.vertices(first)[4].x, 2) << "and keep their order";
    EXPECT_EQ(list.vertices(list.batches()[2])[0].x, 6);
}

TEST(VertexBatches, AFrameIsTheSameOnlyWhenEveryDrawIs) {
    const auto frame = [](float lastX, std::uint8_t shade, const void* texture, int bars) {
        VertexBatches list;
        list.SetBackdrop({bars, 0, 100, 200, 10, 20, 30});
        AddQuad(list, &kTextureA, 0);
        AddQuad(list, texture, lastX, shade);
        return list;
    };
    const VertexBatches shown = frame(3, 255, &kTextureB, 0);
    EXPECT_TRUE(frame(3, 255, &kTextureB, 0).SameAs(shown));
    EXPECT_FALSE(frame(3.001f, 255, &kTextureB, 0).SameAs(shown)) << "a vertex moved";
    EXPECT_FALSE(frame(3, 254, &kTextureB, 0).SameAs(shown)) << "a colour changed";
    EXPECT_FALSE(frame(3, 255, &kTextureA, 0).SameAs(shown)) << "another texture";
    EXPECT_FALSE(frame(3, 255, &kTextureB, 1).SameAs(shown)) << "the screen area moved";
    VertexBatches fewer;
    fewer.SetBackdrop(shown.backdrop());
    AddQuad(fewer, &kTextureA, 0);
    EXPECT_FALSE(fewer.SameAs(shown)) << "a draw left out";
}

// The UI after the scene never joins a scene batch, even with the same
// texture: the scene goes to its own render-scale target.
TEST(VertexBatches, TheUIStartsItsOwnBatchesAfterTheScene) {
    VertexBatches list;
    const int texture = 0;
    const VertexBatches::Vertex v[3] = {};
    const int indices[3] = {0, 1, 2};
    list.Add(&texture, v, 3, indices, 3);
    list.Add(&texture, v, 3, indices, 3);
    list.EndScene();
    list.Add(&texture, v, 3, indices, 3);
    list.Add(&texture, v, 3, indices, 3);
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.sceneBatchCount(), 1u);
    EXPECT_EQ(list.batches()[1].vertexCount, 6u);

    // Where the scene ends is part of the picture.
    VertexBatches other;
    other.Add(&texture, v, 3, indices, 3);
    other.EndScene();
    other.Add(&texture, v, 3, indices, 3);
    other.Add(&texture, v, 3, indices, 3);
    other.Add(&texture, v, 3, indices, 3);
    EXPECT_FALSE(list.SameAs(other));
}

}  // namespace
