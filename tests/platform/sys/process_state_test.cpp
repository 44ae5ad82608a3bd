/*
 * Guards tests against state carried over from one to the next, in two ways. The first test
 * changes five kinds of state inside one TestWorld and expects the next TestWorld to find each at
 * its start. The rest is a scan of source text: UnresetStatics matches lines against regular
 * expressions, with CodeOf dropping comments, Registered collecting the names that have a reset
 * and SaysNotReset honouring written excuses, and returns what is left as Findings. One test runs
 * that scan on small made-up sources with known answers, and the last runs it on the real src
 * tree.
 */
#include "platform/sys/process_state.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level/progress/selection_scene.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_devices.hpp"
#include "platform/net/http.hpp"
#include "platform/store/store.hpp"
#include "platform/sys/application.hpp"
#include "services/pop_up_stack.hpp"
#include "support/test_world.hpp"

namespace engine {
namespace {

// What one test leaves in a static, the next test's world does not see.
TEST(ProcessState, WhatATestLeftInAStaticIsBackToItsStartInTheNextWorld) {
  // The two closures are a pair: atStart must turn false once change has run, which the loop
  // asserts, so a change with no effect can't pass as a successful reset.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool()> atStart;
  };
  // Kept for comparing addresses only. The device belongs to Devices after SetRender and may be
  // gone by the time the next world is checked, so never dereference this.
  HeadlessRenderDevice* left = nullptr;
  NetworkReachability real;
  {
    // The reachability a world starts with depends on the machine, so it is read from a world of
    // its own before any case overrides it.
    testing_support::TestWorld first;
    real = Http::Reachability();
  }
  const std::vector<Case> cases = {
      {"a class static of the game", [] { coalside::SelectionScene::selectedLevelNumber = 7; },
       [] { return coalside::SelectionScene::selectedLevelNumber == 0; }},
      {"a function's own static",
       [&] {
         // Picks a value that differs from the real one whatever that is: NotReachable becomes
         // ReachableViaLocalAreaNetwork, and anything else becomes NotReachable.
         Http::OverrideReachability(real == NetworkReachability::NotReachable
                                        ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
       },
       [&] { return Http::Reachability() == real; }},
      {"the quit request", [] { Application::Quit(); },
       [] { return !Application::quitRequested(); }},
      {"a saved integer", [] { Store::Instance().SetInt("left over", 3); },
       [] { return !Store::Instance().HasKey("left over"); }},
      {"the render device in use",
       [&] {
         auto device = std::make_unique<HeadlessRenderDevice>(true);
         // The address has to be taken before the move, which gives the pointer away.
         left = device.get();
         Devices::SetRender(std::move(device));
       },
       [&] {
         return &Devices::Render() != left &&
                dynamic_cast<HeadlessRenderDevice*>(&Devices::Render()) != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      // The inner scope ends this world before the next is built; two worlds alive at once would
      // not test the hand-over.
      testing_support::TestWorld earlier;
      c.change();
      ASSERT_FALSE(c.atStart());
    }
    testing_support::TestWorld next;
    EXPECT_TRUE(c.atStart());
  }
}

// The check below reads the sources: every mutable static (a class or function static, or a
// variable at namespace scope) is registered in its file or the header or source beside it,
// with ENGINE_RESET_STATIC(Class::name) or ProcessState::Register/Keep("... name ...", ...),
// or says why not in a comment right above it that starts "Not reset:".
struct Finding {
  std::string file;
  int line;
  std::string name;
  std::string why;
};

std::string CodeOf(const std::string& line) {
  // A comment starts at "//" after a space or at the start ("http://" in a string stays).
  size_t at = line.rfind("//", 0) == 0 ? 0 : line.find(" //");
  // With no comment found, at is npos and substr keeps the whole line. Trailing blanks then go
  // because the declaration patterns need the semicolon to be the last character.
  std::string code = line.substr(0, at);
  while (!code.empty() && std::isspace(static_cast<unsigned char>(code.back()))) code.pop_back();
  return code;
}

bool SaysNotReset(const std::vector<std::string>& lines, size_t i) {
  if (lines[i].find("Not reset:") != std::string::npos) return true;
  // Walks up from the line above and stops at the first line that isn't wholly a comment, so a
  // blank line or a statement cuts the excuse off. Testing j before the decrement lets i = 0 end
  // at once without wrapping.
  for (size_t j = i; j-- > 0;) {
    static const std::regex comment(R"(^\s*//.*)");
    if (!std::regex_match(lines[j], comment)) return false;
    if (lines[j].find("Not reset:") != std::string::npos) return true;
  }
  return false;
}

// Names the registrations of one file mention.
void Registered(const std::string& text, std::set<std::string>& names) {
  // The lazy first group takes the qualifier and the second the bare name: A::count yields
  // "count". UnresetStatics knows only bare names, so the class can't take part in the match.
  static const std::regex macro(
      R"(ENGINE_RESET_STATIC\(\s*([A-Za-z0-9_:]*?)([A-Za-z_][A-Za-z0-9_]*)\s*\))");
  static const std::regex call(R"(ProcessState::(Register|Keep)\(\s*"([^"]*)\")");
  static const std::regex word(R"([A-Za-z_][A-Za-z0-9_]*)");
  for (std::sregex_iterator m(text.begin(), text.end(), macro), end; m != end; ++m)
    names.insert((*m)[2]);
  // Each word of the quoted text counts as a name, so "N n" registers both N and n.
  for (std::sregex_iterator m(text.begin(), text.end(), call), end; m != end; ++m) {
    const std::string said = (*m)[2];
    for (std::sregex_iterator w(said.begin(), said.end(), word); w != end; ++w)
      names.insert(w->str());
  }
}

// Each file's text by its path; the sibling of a.hpp is a.cpp and back.
std::vector<Finding> UnresetStatics(const std::map<std::string, std::string>& files) {
  // Group 6 is the declaration after static and its companions, without the semicolon: "static
  // inline int count = 0;" gives "int count = 0". Adding a group before it shifts the index used
  // below.
  static const std::regex withStatic(
      R"(^\s*(\[\[maybe_unused\]\]\s+)?((static|inline|thread_local)\s+)*static\s+((inline|thread_local)\s+)*(.*);$)");
  // Column zero stands in for namespace scope, so this relies on namespace contents not being
  // indented.
  static const std::regex atNamespaceScope(R"(^([A-Za-z_].*);$)");
  static const std::regex notAVariable(
      R"(^(using|return|namespace|class|struct|enum|union|typedef|template|friend|extern|concept|static_assert|public|private|protected|ENGINE_[A-Z_]+)\b.*)");
  // Applied to the text before the initialiser. A const counts at the very start or right before
  // the name, as in "char* const p"; one inside a template argument, as in "std::vector<const T*>
  // v", does not excuse the variable.
  static const std::regex constant(
      R"((^|\s)(constexpr|consteval|constinit)\s|^const\s|\bconst\s+[A-Za-z_]\w*$)");
  static const std::regex lastName(R"(([A-Za-z_][A-Za-z0-9_]*)\s*$)");
  std::vector<Finding> out;
  for (const auto& [path, text] : files) {
    std::set<std::string> names;
    Registered(text, names);
    // "src/a.hpp" has the stem "src/a", so only a file of the same name in the same directory can
    // supply registrations.
    const std::string stem = path.substr(0, path.rfind('.'));
    for (const char* ext : {".hpp", ".cpp"})
      if (auto it = files.find(stem + ext); it != files.end() && it->first != path)
        Registered(it->second, names);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string code = CodeOf(lines[i]);
      std::smatch m;
      std::string body;
      // The static pattern goes first because a static in column zero fits both, and only this one
      // strips the keyword so that a leading const is seen at the start.
      if (std::regex_match(code, m, withStatic))
        body = m[6];
      else if (std::regex_match(code, m, atNamespaceScope) && !std::regex_match(code, notAVariable))
        body = m[1];
      else
        continue;
      // The declarator ends at its initialiser; a parenthesis first is a function, unless
      // what it holds starts like a value ("slots(1)").
      size_t end = body.find_first_of("={[;(");
      // "Count(int n)" is skipped as a function, while "list(1)" goes on as a variable because its
      // parenthesis opens with a digit.
      if (end != std::string::npos && body[end] == '(' &&
          !std::regex_search(body.substr(end), std::regex(R"(^\(\s*[0-9"'-])")))
        continue;
      std::string head = body.substr(0, end);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      if (std::regex_search(head, constant) || head.find("operator") != std::string::npos) continue;
      std::smatch n;
      if (!std::regex_search(head, n, lastName)) continue;
      const std::string name = n[1];
      // Only a comma outside all brackets separates declarators: "std::map<int, int> m" is one
      // variable, "bool up = false, down = false" is two.
      int depth = 0;
      bool several = false;
      for (char ch : body) {
        if (ch == '<' || ch == '(' || ch == '{' || ch == '[') ++depth;
        if (ch == '>' || ch == ')' || ch == '}' || ch == ']') --depth;
        several |= ch == ',' && depth == 0;
      }
      const int line = static_cast<int>(i + 1);
      // Comes before the registration check because only the first name was extracted; a second
      // one would otherwise go unchecked, even where the first is registered.
      if (several)
        out.push_back({path, line, name, "declares several statics: one a line"});
      else if (!names.count(name) && !SaysNotReset(lines, i))
        out.push_back({path, line, name, "is not registered for a reset"});
    }
  }
  return out;
}

TEST(ProcessState, TheSourceCheckFindsEachKindOfStatic) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    // Compared in order: files by path, since the map is sorted, then lines from top to bottom.
    std::vector<std::string> found;  // names
  };
  const std::vector<Case> cases = {
      {"a class static registered in its source",
       {{"a.hpp", "struct A {\n  static inline int count = 0;\n};\n"},
        {"a.cpp", "ENGINE_RESET_STATIC(A::count);\n"}},
       {}},
      {"a class static nobody registered",
       {{"a.hpp", "struct A {\n  static inline int count = 0;\n};\n"},
        {"b.cpp", "ENGINE_RESET_STATIC(B::count);\n"}},
       {"count"}},
      {"a function's static registered beside it",
       {{"a.cpp",
         "int& N() {\n  static int n = 0;\n  static const bool r = ProcessState::Register(\"N n\", "
         "[] { n = 0; });\n"}},
       {}},
      {"a static at namespace scope, a constructed one and a reason not to",
       {{"a.cpp",
         "int g_total = 1;\nstd::vector<int>& L() {\n  static std::vector<int> list(1);\n"
         "  // Not reset: filled at start-up.\n  static std::vector<int> kinds;\n"}},
       {"g_total", "list"}},
      {"constants, functions and pointers to constants",
       {{"a.hpp",
         "static constexpr int kMax = 3;\nconst int kMin = 1;\nstatic const char* const kName = "
         "\"x\";\n"
         "struct A {\n  static int Count(int n);\n  static A& Instance();\n};\n"}},
       {}},
      {"several statics on one line",
       {{"a.hpp", "struct A {\n  static inline bool up = false, down = false;\n};\n"},
        {"a.cpp", "ENGINE_RESET_STATIC(A::up);\nENGINE_RESET_STATIC(A::down);\n"}},
       {"up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (const Finding& f : UnresetStatics(c.files)) names.push_back(f.name);
    EXPECT_EQ(names, c.found);
  }
}

TEST(ProcessState, EveryMutableStaticOfTheGameAndEngineIsReset) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  const fs::path src = fs::path(COALSIDE_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".hpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    // Keys are relative to the parent of src, so findings print as "src/..." paths.
    files[fs::relative(entry.path(), src.parent_path()).string()] = text.str();
  }
  // A scan of few or no files would find nothing and pass, so a wrong source directory has to fail
  // here.
  ASSERT_GT(files.size(), 100u) << "no sources under " << src;
  std::string list;
  // Gathers the findings into one message, so a single run shows all that needs registering.
  for (const Finding& f : UnresetStatics(files))
    list += "\n  " + f.file + ":" + std::to_string(f.line) + ": " + f.name + " " + f.why;
  EXPECT_TRUE(list.empty()) << "statics that a new test would find as the last one left them:"
                            << list;
}

}  // namespace
}  // namespace engine
