// What the structure check and the bounded decoder cost on downloaded pictures: the check of a
// hostile file, the check and decode of a 1 MiB picture (the download cap), and of the largest
// picture the slots accept, shrunk to an icon.
#include <benchmark/benchmark.h>

#include "platform/backends/sdl/sdl_image_decode.h"
#include "platform/render/picture_check.h"
#include "support/hostile_pictures.h"

namespace {

void BM_CheckLyingPicture(benchmark::State& state) {
    const std::string png = kk::test::pngWithLyingChunk("tEXt");
    for (auto _ : state) benchmark::DoNotOptimize(kk::checkPicture(png));
}
BENCHMARK(BM_CheckLyingPicture);

void BM_CheckMegabytePicture(benchmark::State& state) {
    const std::string png = kk::test::noisyPng(500, 500);  // about 1 MB: little compresses
    for (auto _ : state) benchmark::DoNotOptimize(kk::checkPicture(png));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(png.size()));
}
BENCHMARK(BM_CheckMegabytePicture)->Unit(benchmark::kMicrosecond);

void BM_DecodePicture(benchmark::State& state) {
    const int side = int(state.range(0));
    const std::string png =
        side == 500 ? kk::test::noisyPng(side, side) : kk::test::pngImage(side, side);
    kk::DecodeLimits limits;
    limits.fitSide = 108;
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(kk::decodeImage(png, error, limits));
    }
}
BENCHMARK(BM_DecodePicture)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
