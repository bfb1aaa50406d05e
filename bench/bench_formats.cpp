// Speed of the copy formats on what `tinquor --convert` does with each line:
// read a colour text and write it in another format. Each run converts one
// million lines held in memory (the program's own reading and writing of
// standard input and output come on top; time the real program with
// `time build/app/tinquor --convert --format F < lines`).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "colour/ColorFormats.h"
#include "colour/ColorTemplate.h"

namespace {

constexpr int kLines = 1000000;

// A million colours spread over the cube, written in format f.
const std::vector<std::string>& Lines(ColorFormat f)
{
    static std::vector<std::string> lines[16];
    std::vector<std::string>& l = lines[int(f)];
    if (l.empty()) {
        l.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            l.push_back(FormatColor(TColor(std::uint32_t(i) * 2654435761u) & 0xFFFFFF, f));
    }
    return l;
}

void ConvertMillion(benchmark::State& state, ColorFormat from, const char* to)
{
    const std::vector<std::string>& lines = Lines(from);
    const ColorWriter writer = ColorWriter::Parse(to).value();
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const std::string& line : lines) {
            const Parsed<TColor> c = ReadColor(line);
            if (c)
                writer.Append(out, c.value());
            out += '\n';
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}

BENCHMARK_CAPTURE(ConvertMillion, decimal_to_html, ColorFormat::Decimal, "html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, html_to_decimal, ColorFormat::Html, "decimal")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, html_to_hsl, ColorFormat::Html, "hsl")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, html_to_oklch, ColorFormat::Html, "oklch")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, html_to_lab, ColorFormat::Html, "lab")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, lab_to_html, ColorFormat::Lab, "html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, oklch_to_p3, ColorFormat::OKLch, "p3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertMillion, html_to_template, ColorFormat::Html, "Color({rf}f, {gf}f, {bf}f) {oklch.h}")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
