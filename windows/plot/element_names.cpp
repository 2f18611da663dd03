// The elements' names in the reader's language, H to U as the line table has them.
#include "windows/plot/element_names.h"

#include <QCoreApplication>
#include <iterator>
#include <string>

namespace qkt {
namespace {

// By atomic number from 1, as the line table (plot/analysis/element_lines_table.inc) names them.
constexpr const char* kElementNames[] = {
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氢（Hydrogen）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氦（Helium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锂（Lithium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铍（Beryllium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "硼（Boron）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "碳（Carbon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氮（Nitrogen）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氧（Oxygen）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氟（Fluorine）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氖（Neon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钠（Sodium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镁（Magnesium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铝（Aluminium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "硅（Silicon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "磷（Phosphorus）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "硫（Sulfur）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氯（Chlorine）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氩（Argon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钾（Potassium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钙（Calcium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钪（Scandium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钛（Titanium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钒（Vanadium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铬（Chromium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锰（Manganese）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铁（Iron）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钴（Cobalt）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镍（Nickel）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铜（Copper）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锌（Zinc）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镓（Gallium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锗（Germanium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "砷（Arsenic）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "硒（Selenium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "溴（Bromine）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氪（Krypton）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铷（Rubidium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锶（Strontium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钇（Yttrium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锆（Zirconium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铌（Niobium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钼（Molybdenum）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锝（Technetium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钌（Ruthenium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铑（Rhodium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钯（Palladium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "银（Silver）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镉（Cadmium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铟（Indium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锡（Tin）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锑（Antimony）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "碲（Tellurium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "碘（Iodine）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氙（Xenon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铯（Caesium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钡（Barium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镧（Lanthanum）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铈（Cerium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镨（Praseodymium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钕（Neodymium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钷（Promethium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钐（Samarium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铕（Europium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钆（Gadolinium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铽（Terbium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镝（Dysprosium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钬（Holmium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铒（Erbium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铥（Thulium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镱（Ytterbium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镥（Lutetium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铪（Hafnium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钽（Tantalum）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钨（Tungsten）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铼（Rhenium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锇（Osmium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铱（Iridium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铂（Platinum）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "金（Gold）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "汞（Mercury）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铊（Thallium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铅（Lead）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铋（Bismuth）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钋（Polonium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "砹（Astatine）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "氡（Radon）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钫（Francium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镭（Radium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "锕（Actinium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "钍（Thorium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "镤（Protactinium）"),
    QT_TRANSLATE_NOOP("qkt::ElementNames", "铀（Uranium）"),
};

}  // namespace

QString ElementNames(const analysis::Element& element) {
  const std::string names = std::string(element.chinese_name) + "（" + std::string(element.name) + "）";
  const auto index = static_cast<std::size_t>(element.atomic_number - 1);
  // An element the list here does not name as the table does stays as written.
  if (index < std::size(kElementNames) && names == kElementNames[index]) {
    return QCoreApplication::translate("qkt::ElementNames", kElementNames[index]);
  }
  return QString::fromStdString(names);
}

}  // namespace qkt
