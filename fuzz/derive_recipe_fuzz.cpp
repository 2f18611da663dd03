// Fuzzes the recipe language of derived spectra (ParseRecipe) with arbitrary
// bytes, which must give a recipe or a refusal naming a column within the
// text, never a crash, a hang or a leak. A recipe it gives must come back the
// same from its canonical text, which must be a fixed point; its caption must
// be made; and its evaluation over small spectra made up for each path
// (counts of 8 to 57 points, ascending or descending, with or without an
// acquisition time; their energies kinetic or binding, for the Tougaard
// background) must give a spectrum the operations take (finite,
// strictly monotonic) or a refusal with a message. The evaluation costs most
// (a filter's weights, the sums of thousands of inputs under the coverage
// instrumentation): recipes of up to 64 parts are evaluated always, larger
// ones on a drawn eighth of the inputs.
//
// Input: the bytes of a recipe text, as they are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/input_draws.h"
#include "plot/analysis/derive_evaluation.h"
#include "plot/analysis/derive_recipe.h"

namespace {

using qkt::analysis::Derivation;
using qkt::analysis::Spectrum;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "the recipe parser gave %s on \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

std::size_t Parts(const qkt::analysis::Recipe& recipe) {
  std::size_t parts = 1;
  for (const qkt::analysis::Recipe& input : recipe.inputs) parts += Parts(input);
  return parts;
}

std::size_t Characters(std::string_view text) {
  std::size_t characters = 0;
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return characters;
}

// A spectrum made up from the path: its size, direction, grid and counts
// follow from the path's hash (FNV-1a, then xorshift).
Derivation MadeUp(const std::string& path) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (const char c : path) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  const auto next = [&h] {
    h ^= h << 13;
    h ^= h >> 7;
    h ^= h << 17;
    return h;
  };
  if (next() % 16 == 0) return {std::nullopt, "无法读取文件“" + path + "”"};
  Spectrum spectrum;
  spectrum.counts = true;
  const std::size_t n = 8 + next() % 50;
  const double step = (next() % 2 == 0 ? 1.0 : -1.0) * (0.25 + static_cast<double>(next() % 8) / 4.0);
  const double first = static_cast<double>(next() % 64);
  for (std::size_t i = 0; i < n; ++i) {
    spectrum.x.push_back(first + step * static_cast<double>(i));
    spectrum.y.push_back(static_cast<double>(next() % 1000));
  }
  if (next() % 2 == 0)
    spectrum.acquisition = qkt::analysis::Acquisition{0.1, static_cast<std::int64_t>(next() % 4) + 1};
  return {std::move(spectrum), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const qkt::analysis::RecipeParse parse = qkt::analysis::ParseRecipe(text);
  if (!parse.recipe) {
    if (parse.error.message.empty()) Fail("a refusal without a message", text);
    if (parse.error.column < 1 || parse.error.column > Characters(text) + 1) Fail("a column outside the text", text);
    return 0;
  }
  const qkt::analysis::Recipe& recipe = *parse.recipe;
  if (recipe.column < 1 || recipe.column > Characters(text) + 1) Fail("a recipe's column outside the text", text);
  const std::string canonical = qkt::analysis::RecipeText(recipe);
  const qkt::analysis::RecipeParse again = qkt::analysis::ParseRecipe(canonical);
  if (!again.recipe) {
    std::fprintf(stderr, "%s\n", again.error.Text().c_str());
    Fail("a recipe whose canonical text it refuses", text);
  }
  if (!(*again.recipe == recipe)) Fail("a recipe that changes through its canonical text", text);
  if (qkt::analysis::RecipeText(*again.recipe) != canonical) Fail("a canonical text that is no fixed point", text);
  if (qkt::analysis::RecipeCaption(recipe).empty()) Fail("an empty caption", text);

  qkt::fuzz::InputDraws draws(data, size);
  if (Parts(recipe) > 64 && !draws.OneIn(8)) return 0;
  // The made-up energies as kinetic or as binding ones, for Tougaard's background.
  const qkt::analysis::SpectrumAxis axis =
      draws.OneIn(2) ? qkt::analysis::SpectrumAxis::KineticEnergy : qkt::analysis::SpectrumAxis::BindingEnergy;
  const qkt::analysis::BackgroundSource background =
      [axis](qkt::analysis::BackgroundModel model, std::span<const double> x, std::span<const double> y, bool counts) {
        return qkt::analysis::SpectrumBackground(model, x, y, counts, axis);
      };
  const qkt::analysis::Evaluation evaluation = qkt::analysis::EvaluateRecipe(recipe, MadeUp, background);
  if (evaluation.spectrum) {
    if (!qkt::analysis::SpectrumProblem(*evaluation.spectrum).empty()) Fail("a result the operations refuse", text);
    if (!evaluation.error.message.empty()) Fail("a result and a refusal", text);
  } else if (evaluation.error.message.empty()) {
    Fail("an evaluation refused without a message", text);
  }
  return 0;
}
