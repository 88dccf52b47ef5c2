// fission-yields-explore chain: the chain written is parsed back with the
// XML parser and each parent's yields summed over the nuclides of the
// chain; an existing chain is filled, or replaced with --replace, and keeps
// the rest; bad input writes nothing and exits with 2.

#include "explorer/chain_command.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/explorer_run.h"
#include "tests/test_folder.h"

namespace fission {
namespace {

namespace fs = std::filesystem;

// Yields of one parent at one energy, by product, as the file holds them.
using Energy_Yields_Of = std::map<std::string, double>;

struct Parsed_Chain {
    std::set<std::string> nuclides;
    std::map<std::string, std::map<std::string, Energy_Yields_Of>> yields;  // parent, energy as written, product
    std::map<std::string, std::map<std::string, double>> decays;           // nuclide, target: branching ratio
};

Parsed_Chain Parse_Chain(const fs::path& path) {
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    Parsed_Chain chain;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("depletion_chain");
    if (!root) {
        ADD_FAILURE() << "no <depletion_chain> in " << path;
        return chain;
    }
    for (const auto* n = root->FirstChildElement("nuclide"); n; n = n->NextSiblingElement("nuclide")) {
        const std::string name = n->Attribute("name");
        chain.nuclides.insert(name);
        for (const auto* decay = n->FirstChildElement("decay"); decay; decay = decay->NextSiblingElement("decay"))
            if (decay->Attribute("target"))
                chain.decays[name][decay->Attribute("target")] += decay->DoubleAttribute("branching_ratio");
        const auto* yields = n->FirstChildElement("neutron_fission_yields");
        if (!yields) continue;
        for (const auto* e = yields->FirstChildElement("fission_yields"); e; e = e->NextSiblingElement("fission_yields")) {
            std::istringstream names(e->FirstChildElement("products")->GetText()),
                values(e->FirstChildElement("data")->GetText());
            Energy_Yields_Of& at = chain.yields[name][e->Attribute("energy")];
            std::string product;
            double value;
            while (names >> product && values >> value) at[product] += value;
        }
    }
    return chain;
}

// Every parent's yields at every energy sum to 2 over nuclides of the chain.
void Expect_Whole_Yields(const Parsed_Chain& chain, const std::string& parent, std::size_t energies) {
    ASSERT_EQ(chain.yields.count(parent), 1u) << parent;
    ASSERT_EQ(chain.yields.at(parent).size(), energies) << parent;
    for (const auto& [energy, products] : chain.yields.at(parent)) {
        double sum = 0;
        for (const auto& [product, y] : products) {
            EXPECT_EQ(chain.nuclides.count(product), 1u) << parent << " at " << energy << ": " << product;
            EXPECT_GE(y, 0.0) << product;
            sum += y;
        }
        EXPECT_NEAR(sum, 2.0, 1e-4) << parent << " at " << energy;
    }
}

class Chain_Command : public testing::Test {
protected:
    fs::path Path(const std::string& name) const { return folder_.Path(name); }

    int Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"fission-yields-explore", "chain"});
        std::vector<const char*> argv;
        for (const std::string& a : arguments) argv.push_back(a.c_str());
        Thread_Distribution threads;
        return Run_Explorer(static_cast<int>(argv.size()), argv.data(), threads);
    }

    // A chain of the evaluated libraries' kind: U-235 without yields, Pu-239
    // with yields of its own (on two nuclides), another element kept as it is.
    fs::path Existing_Chain() const {
        const fs::path path = Path("existing.xml");
        std::ofstream(path) << R"(<?xml version="1.0"?>
<depletion_chain>
  <nuclide name="Xe135" half_life="32904" decay_modes="1" reactions="0">
    <decay type="beta-" target="Cs135" branching_ratio="1"/>
  </nuclide>
  <nuclide name="Cs135" reactions="0"/>
  <nuclide name="Cs137" half_life="949252608" decay_modes="1" reactions="0">
    <decay type="beta-" target="Ba137_m1" branching_ratio="0.946"/>
  </nuclide>
  <nuclide name="U235" half_life="2.22e16" decay_modes="1" reactions="1">
    <decay type="alpha" target="Th231" branching_ratio="1"/>
    <reaction type="fission" Q="193405400.0"/>
  </nuclide>
  <nuclide name="Pu239" half_life="760837485000" decay_modes="1" reactions="1">
    <decay type="alpha" target="U235" branching_ratio="1"/>
    <reaction type="fission" Q="198902000.0"/>
    <neutron_fission_yields>
      <energies>0.0253</energies>
      <fission_yields energy="0.0253">
        <products>Xe135 Cs137</products>
        <data>1.25 0.75</data>
      </fission_yields>
    </neutron_fission_yields>
  </nuclide>
  <note>kept</note>
</depletion_chain>
)";
        return path;
    }

private:
    Test_Folder folder_{"chain_command"};
};

TEST_F(Chain_Command, AFreshChainHasEveryTargetsYieldsSummingToTwoOverItsNuclides) {
    const fs::path out = Path("chain.xml");
    ASSERT_EQ(Run({"--target", "U-235,Pu-239", "--neutron", "500keV,0.0253eV", "-o", out.string()}), 0);
    const Parsed_Chain chain = Parse_Chain(out);
    Expect_Whole_Yields(chain, "U235", 2);
    Expect_Whole_Yields(chain, "Pu239", 2);
    const Energy_Yields_Of& thermal = chain.yields.at("U235").at("0.0253");
    // The states of the decay data: Xe-135's isomer, Kr-85m fed by Br-85.
    EXPECT_GT(thermal.at("Xe135_m1"), 1e-4);
    EXPECT_GT(thermal.at("Xe135"), 1e-4);
    EXPECT_GT(chain.decays.at("Br85").at("Kr85_m1"), 0.99);
    EXPECT_EQ(chain.yields.at("U235").count("500000"), 1u);
}

TEST_F(Chain_Command, AnExistingChainIsFilledOrWithReplaceReplacedAndKeepsTheRest) {
    const fs::path existing = Existing_Chain(), filled = Path("filled.xml"), replaced = Path("replaced.xml");
    ASSERT_EQ(Run({"--target", "U-235,Pu-239", "--neutron", "0.0253eV", "--from", existing.string(), "-o",
                   filled.string()}),
              0);
    const Parsed_Chain fill = Parse_Chain(filled);
    Expect_Whole_Yields(fill, "U235", 1);
    // Pu-239 keeps its own yields; only the chain's nuclides take U-235's.
    EXPECT_EQ(fill.yields.at("Pu239").at("0.0253"), (Energy_Yields_Of{{"Xe135", 1.25}, {"Cs137", 0.75}}));
    EXPECT_GT(fill.yields.at("U235").at("0.0253").at("Xe135"), 0.01);  // Xe-135m and the iodine carried to it
    EXPECT_EQ(fill.decays.at("Cs137"), (std::map<std::string, double>{{"Ba137_m1", 0.946}}));
    std::ifstream in(filled);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<note>kept</note>"), std::string::npos);

    ASSERT_EQ(Run({"--target", "Pu-239", "--neutron", "0.0253eV", "--from", existing.string(), "--replace", "-o",
                   replaced.string()}),
              0);
    const Parsed_Chain replace = Parse_Chain(replaced);
    Expect_Whole_Yields(replace, "Pu239", 1);
    EXPECT_GT(replace.yields.at("Pu239").at("0.0253").size(), 3u);
    EXPECT_EQ(replace.yields.count("U235"), 0u);  // not asked for: left without yields
}

TEST_F(Chain_Command, BadInputWritesNothingAndExitsWithTwo) {
    const fs::path out = Path("chain.xml"), malformed = Path("malformed.xml"), foreign = Path("foreign.xml");
    std::ofstream(malformed) << "<depletion_chain><nuclide name=\"U235\">\n</depletion_chain>\n";
    std::ofstream(foreign) << "<?xml version=\"1.0\"?>\n<materials/>\n";
    const std::vector<std::vector<std::string>> bad = {
        {"--target", "U-235", "--neutron", "0.0253eV"},                        // no -o
        {"--target", "U-235", "-o", out.string()},                             // no energy
        {"--neutron", "1MeV", "-o", out.string()},                             // no target
        {"--target", "Xx-235", "--neutron", "1MeV", "-o", out.string()},       // no such nuclide
        {"--target", "U-235", "--neutron", "0.0253", "-o", out.string()},      // no unit
        {"--target", "U-235", "--neutron", "1MeV,1000keV", "-o", out.string()},  // one energy twice
        {"--target", "U-235,U235", "--neutron", "1MeV", "-o", out.string()},   // one target twice
        {"--target", "U-235", "--neutron", "1MeV", "--replace", "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--from", Path("none.xml").string(), "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--from", malformed.string(), "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--from", foreign.string(), "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--decay-data", "jeff", "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--proton", "1MeV", "-o", out.string()},
        {"--target", "U-235", "--neutron", "1MeV", "--parameter", "P_Nothing=1", "-o", out.string()},
    };
    for (const std::vector<std::string>& arguments : bad) {
        EXPECT_EQ(Run(arguments), 2) << arguments[arguments.size() - 3];
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace fission
