#include "plot/io/spectrum_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace qkt {
namespace {

TEST(SpectrumFormats, DropRule) {
  struct Case {
    const char* path;
    const char* listed;  // nullptr: not listed
  };
  const Case cases[] = {
      {"/d/x.dat", "/d/x.dat"},
      {"/d/y.DAT", "/d/y.DAT"},
      {"/d/z.Dat", nullptr},
      {"/d/w.txt", nullptr},
      {"/d/x.dat/", "/d/x.dat"},  // a folder's URL: listed like the folder itself
      {"/d/x.dat///", "/d/x.dat"},
      {"/d.dat/x", nullptr},   // the "." of a folder does not count
      {"/d/.dat", "/d/.dat"},  // a name that is all extension
      {"/d/x.dat.txt", nullptr},
      {"/d/x.txt.dat", "/d/x.txt.dat"},
      {"/d/x.dat ", nullptr},
      {"/d/x.datx", nullptr},
      {"/d/x\xef\xbc\x8e"
       "dat",
       nullptr},  // a full-width point
      {"/", nullptr},
      {"", nullptr},
      {".dat", ".dat"},
      {"/.dat/", "/.dat"},
  };
  for (const Case& c : cases) {
    const std::optional<QString> got = ListedDropPath(QString::fromUtf8(c.path));
    EXPECT_EQ(got ? std::optional<std::string>(got->toStdString()) : std::nullopt,
              c.listed ? std::optional<std::string>(c.listed) : std::nullopt)
        << c.path;
  }
}

}  // namespace
}  // namespace qkt
