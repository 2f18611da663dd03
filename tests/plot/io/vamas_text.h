#pragma once
// VAMAS files written for the reader's tests, a line at a time in the
// standard's order: the shapes real writers make (modes, scan kinds, lists
// of included parameters, future-upgrade entries), each part changeable.

#include <set>
#include <string>
#include <vector>

namespace qkt::test {

struct VamasBlock {
  std::string name = "C 1s";
  std::string sample = "Sample A";
  std::string technique = "XPS";
  std::string source_energy = "1486.61";
  std::string work_function = "4.5";
  std::string abscissa_label = "Kinetic Energy";
  std::string start = "280";
  std::string step = "0.5";
  std::vector<std::string> variables = {"counts", "Transmission"};
  std::string variable_unit = "d";
  std::vector<std::string> values = {"10", "1", "20", "1.1", "30", "1.2"};
  std::string value_count;  // written in place of the values' number when not empty
  std::string comment = "block comment";
};

struct VamasFile {
  std::string lead;  // before the format identifier
  std::string eol = "\n";
  std::string mode = "NORM";
  std::string scan = "REGULAR";
  int experiment_variables = 1;
  // The inclusion list as written: positive numbers included, negative
  // ones excluded (all of one sign).
  std::vector<int> list;
  int future_experiment_entries = 0;
  int future_block_entries = 0;
  std::string block_count;  // written in place of the blocks' number when not empty
  std::vector<VamasBlock> blocks = {VamasBlock{}};
  bool terminator = true;
};

inline bool ModeIn(const std::string& mode, std::initializer_list<const char*> modes) {
  for (const char* m : modes) {
    if (mode == m) return true;
  }
  return false;
}

inline std::string WriteVamas(const VamasFile& file) {
  std::vector<std::string> l = {file.lead + "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4",
                                "Institution",
                                "Model",
                                "Operator",
                                "Experiment",
                                "1",
                                "experiment comment",
                                file.mode,
                                file.scan};
  if (ModeIn(file.mode, {"MAP", "MAPDP", "NORM", "SDP"})) l.push_back("1");
  if (ModeIn(file.mode, {"MAP", "MAPDP"})) l.insert(l.end(), {"4", "2", "2"});
  l.push_back(std::to_string(file.experiment_variables));
  for (int i = 0; i < file.experiment_variables; ++i) l.insert(l.end(), {"Exp Variable", "d"});
  const bool exclusion = !file.list.empty() && file.list.front() < 0;
  l.push_back(std::to_string(exclusion ? -static_cast<int>(file.list.size()) : static_cast<int>(file.list.size())));
  std::set<int> listed;
  for (const int p : file.list) {
    l.push_back(std::to_string(p < 0 ? -p : p));
    listed.insert(p < 0 ? -p : p);
  }
  l.insert(l.end(), {"0", std::to_string(file.future_experiment_entries), std::to_string(file.future_block_entries)});
  for (int i = 0; i < file.future_experiment_entries; ++i) l.push_back("future experiment entry");
  l.push_back(file.block_count.empty() ? std::to_string(file.blocks.size()) : file.block_count);
  const std::string& mode = file.mode;
  const bool regular = file.scan == "REGULAR";
  for (std::size_t b = 0; b < file.blocks.size(); ++b) {
    const VamasBlock& k = file.blocks[b];
    const auto has = [&](int p) { return b == 0 || file.list.empty() || (listed.count(p) > 0) != exclusion; };
    l.insert(l.end(), {k.name, k.sample});
    const char* date[] = {"2023", "8", "24", "14", "19", "47", "0"};
    for (int p = 1; p <= 7; ++p) {
      if (has(p)) l.push_back(date[p - 1]);
    }
    if (has(8)) l.insert(l.end(), {"1", k.comment});
    if (has(9)) l.push_back(k.technique);
    if (has(10) && ModeIn(mode, {"MAP", "MAPDP"})) l.insert(l.end(), {"1", "2"});
    if (has(11)) {
      for (int i = 0; i < file.experiment_variables; ++i) l.push_back("0");
    }
    if (has(12)) l.push_back("Al");
    // The format's energy spectra of a technique: its name, " energy " and "spectrum" cut to four letters.
    const std::string spectra = " energy " + std::string("spectrum").substr(0, 4);
    bool sputtering_technique = k.technique == "ISS";
    for (const char* base : {"FABMS", "SIMS", "SNMS"}) {
      sputtering_technique = sputtering_technique || k.technique == base || k.technique == std::string(base) + spectra;
    }
    if (has(13) && (ModeIn(mode, {"MAPDP", "MAPSVDP", "SDP", "SDPSV"}) || sputtering_technique)) {
      l.insert(l.end(), {"18", "1", "1"});
    }
    if (has(14)) l.push_back(k.source_energy);
    if (has(15)) l.push_back("0");
    if (has(16)) l.insert(l.end(), {"0", "0"});
    if (has(17) && ModeIn(mode, {"MAP", "MAPDP", "MAPSV", "MAPSVDP", "SEM"})) l.insert(l.end(), {"100", "100"});
    if (has(18) && ModeIn(mode, {"MAPSV", "MAPSVDP", "SEM"})) l.insert(l.end(), {"0", "0", "9", "0", "9", "9"});
    if (has(19)) l.push_back("54.5");
    if (has(20)) l.push_back("180");
    if (has(21)) l.push_back("FAT");
    if (has(22)) l.push_back("20");
    if (has(23) && k.technique == "AES diff") l.push_back("2");
    if (has(24)) l.push_back("1");
    if (has(25)) l.push_back(k.work_function);
    if (has(26)) l.push_back("0");
    if (has(27)) l.insert(l.end(), {"0", "0"});
    if (has(28)) l.insert(l.end(), {"0", "0"});
    if (has(29)) l.push_back("C");
    if (has(30)) l.insert(l.end(), {"1s", "-1"});
    if (has(31) && regular) l.insert(l.end(), {k.abscissa_label, "eV", k.start, k.step});
    if (has(32)) {
      l.push_back(std::to_string(k.variables.size()));
      for (const std::string& v : k.variables) l.insert(l.end(), {v, k.variable_unit});
    }
    if (has(33)) l.push_back("pulse counting");
    if (has(34)) l.push_back("0.1");
    if (has(35)) l.push_back("3");
    if (has(36)) l.push_back("0");
    if (has(37) && ModeIn(mode, {"MAPDP", "MAPSVDP", "SDP", "SDPSV"}) &&
        ModeIn(k.technique, {"AES diff", "AES dir", "EDX", "ELS", "UPS", "XPS", "XRF"})) {
      l.insert(l.end(), {"4000", "1", "1", "1", "45", "0", "DC"});
    }
    if (has(38)) l.insert(l.end(), {"0", "0"});
    if (has(39)) l.push_back("0");
    if (has(40)) l.insert(l.end(), {"1", "ESCAPE DEPTH TYPE", "d", "1"});
    for (int i = 0; i < file.future_block_entries; ++i) l.push_back("future block entry");
    l.push_back(k.value_count.empty() ? std::to_string(k.values.size()) : k.value_count);
    for (std::size_t i = 0; i < k.variables.size(); ++i) l.insert(l.end(), {"0", "1"});
    l.insert(l.end(), k.values.begin(), k.values.end());
  }
  if (file.terminator) l.push_back("end of experiment");
  std::string text;
  for (const std::string& line : l) text += line + file.eol;
  return text;
}

}  // namespace qkt::test
