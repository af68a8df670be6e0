/*
 * Reads model files that have the "xof " header, text or binary, into a frame tree with meshes and
 * animation sets, then animates and draws the result. The Tokenizer turns bytes into tokens, and
 * the Parser builds frames through CAllocateHierarchy, which makes the mesh containers and
 * registers their textures with the owning CXModel. After parsing, LoadFromMemory hands the
 * animation sets to the controllers, binds each named frame to one controller and each mesh bone
 * to a frame's combined matrix, then computes the combined matrices. Controllers write local
 * matrices on AdvanceTime, and UpdateMatrices must follow for skinning and Draw to see the new
 * pose.
 */
#include "engine/graphics/model_loader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "engine/files/file_system.h"
#include "engine/graphics/dx_draw.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/texture_manager.h"
#include "engine/graphics/view_math.h"
#include "engine/util/app_directory.h"

namespace {

using plat::render::Matrix;
using plat::render::Vec3;

// Bounds on what one model may hold; a file past any of them is refused.
constexpr int kMaxDepth = 64;
// Each count read from the file is checked against these limits before anything is allocated, so a
// bad count fails the load instead of reserving without bound.
constexpr std::size_t kMaxFrames = 4096;
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr std::size_t kMaxFaces = 1u << 20;
constexpr std::size_t kMaxFaceCorners = 64;
constexpr std::size_t kMaxMaterials = 4096;
constexpr std::size_t kMaxBones = 1024;
constexpr std::size_t kMaxKeys = 1u << 20;
// Longest name, string or texture file name accepted, in bytes.
constexpr std::size_t kMaxName = 259;

struct Token {
  // Integer and Real come only from binary files, with their value in number.
  enum Kind { End, Open, Close, Word, String, Integer, Real } kind = End;
  // Views point into the file's bytes or into a literal, so tokens must not outlive the buffer
  // given to the tokenizer.
  std::string_view text;
  double number = 0.0;
};

// The token codes of binary model files.
enum BinaryToken : std::uint16_t {
  kBinName = 1,
  kBinString = 2,
  kBinInteger = 3,
  kBinGuid = 5,
  kBinIntegerList = 6,
  kBinFloatList = 7,
  kBinOpenBrace = 10,
  kBinCloseBrace = 11,
  kBinOpenParen = 12,
  kBinDot = 18,
  kBinComma = 19,
  kBinSemicolon = 20,
  // The angle codes lie inside the paren…dot range used by the default branch, but their own case
  // catches them first. Codes 13 to 15 fall to that branch.
  kBinOpenAngle = 16,
  kBinCloseAngle = 17,
  kBinTemplate = 31,
  kBinFirstKeyword = 40,  // WORD, DWORD, FLOAT, ... ARRAY: template member types
  kBinLastKeyword = 52,
};

// Splits a model file into braces, words (names and numbers), strings and,
// in binary files, numbers. Text: commas, semicolons and GUIDs in angle
// brackets only separate. Binary: every count and length is checked against
// the bytes left before it is used; a record that runs past the end ends the
// file as failed.
class Tokenizer {
 public:
  // `floatBytes`: 0 for a text file, else 4 or 8 (the width of a binary
  // file's floating-point numbers).
  Tokenizer(std::string_view text, int floatBytes) : text_(text), floatBytes_(floatBytes) {}

  // A peeked token is handed out once; otherwise the next token is read in the file's format.
  Token Next() {
    if (peeked_) {
      peeked_ = false;
      return peek_;
    }
    return floatBytes_ ? ReadBinary() : Read();
  }
  Token Peek() {
    if (!peeked_) {
      peek_ = floatBytes_ ? ReadBinary() : Read();
      peeked_ = true;
    }
    return peek_;
  }
  bool failed = false;

 private:
  // Skips separators, comments that run to the end of the line (# or //) and GUIDs in angle
  // brackets. An unclosed < marks the tokenizer failed and returns End.
  Token Read() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ';') {
        ++pos_;
      } else if (c == '#' || (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/')) {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '<') {
        const std::size_t end = text_.find('>', pos_);
        if (end == std::string_view::npos) {
          failed = true;
          return {};
        }
        pos_ = end + 1;
      } else {
        break;
      }
    }
    // The end of the text gives an End token.
    if (pos_ >= text_.size()) return {};
    const char c = text_[pos_];
    if (c == '{' || c == '}') {
      ++pos_;
      return {c == '{' ? Token::Open : Token::Close, text_.substr(pos_ - 1, 1)};
    }
    if (c == '"') {
      // A string ends at the next quote; no escapes are read. A missing closing quote fails.
      const std::size_t end = text_.find('"', pos_ + 1);
      if (end == std::string_view::npos) {
        failed = true;
        return {};
      }
      Token t{Token::String, text_.substr(pos_ + 1, end - pos_ - 1)};
      pos_ = end + 1;
      return t;
    }
    // A word runs up to the next separator or special character; numbers are words here, and the
    // Parser converts them.
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char d = text_[pos_];
      if (d == ' ' || d == '\t' || d == '\r' || d == '\n' || d == ',' || d == ';' || d == '{' || d == '}' || d == '"' ||
          d == '<' || d == '#') {
        break;
      }
      ++pos_;
    }
    return {Token::Word, text_.substr(start, pos_ - start)};
  }

  std::size_t Left() const { return text_.size() - pos_; }

  // Little-endian: the bytes 0A 00 give 10, the open-brace code.
  bool TakeU16(std::uint16_t* v) {
    if (Left() < 2) return false;
    *v = static_cast<std::uint16_t>(static_cast<std::uint8_t>(text_[pos_]) | static_cast<std::uint8_t>(text_[pos_ + 1])
                                                                                 << 8);
    pos_ += 2;
    return true;
  }
  bool TakeU32(std::uint32_t* v) {
    if (Left() < 4) return false;
    std::uint32_t value = 0;
    // Built from the highest byte down, so the bytes 01 00 00 00 give 1.
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<std::uint8_t>(text_[pos_ + static_cast<std::size_t>(i)]);
    *v = value;
    pos_ += 4;
    return true;
  }
  // A count of `size`-byte items that must all lie in what is left.
  bool TakeCount(std::size_t size, std::uint32_t* count) {
    // The product is formed in 64 bits so a count near 2^32 cannot wrap. For example a float list
    // of 3 with 8-byte floats needs 24 bytes left.
    return TakeU32(count) && static_cast<std::uint64_t>(*count) * size <= Left();
  }
  // Moves to the end and drops any pending list, so every later call returns End while the parser
  // sees failed set.
  Token Failed() {
    failed = true;
    pos_ = text_.size();
    listLeft_ = 0;
    return {};
  }

  // The next element of the integer or float list being read.
  Token ListElement() {
    // The TakeU32 calls below cannot fail, because the whole list's length was checked when the
    // list began.
    --listLeft_;
    Token t;
    if (listOfFloats_) {
      t.kind = Token::Real;
      if (floatBytes_ == 4) {
        std::uint32_t bits = 0;
        TakeU32(&bits);  // the list's length was checked as a whole
        t.number = std::bit_cast<float>(bits);
      } else {
        // 8-byte floats are stored as the low word, then the high word.
        std::uint32_t low = 0, high = 0;
        TakeU32(&low);
        TakeU32(&high);
        t.number = std::bit_cast<double>(static_cast<std::uint64_t>(high) << 32 | low);
      }
    } else {
      std::uint32_t value = 0;
      TakeU32(&value);
      t.kind = Token::Integer;
      t.number = value;
    }
    return t;
  }

  Token ReadBinary() {
    // A list in progress is drained one element per call before any further record is read.
    if (listLeft_ > 0) return ListElement();
    for (;;) {
      // Ending exactly at a record boundary is a clean End; a single trailing byte fails.
      if (pos_ >= text_.size()) return {};
      std::uint16_t code = 0;
      if (!TakeU16(&code)) return Failed();
      std::uint32_t count = 0;
      switch (code) {
        case kBinName:
          // A name is a 32-bit length followed by that many bytes, with no terminator.
          if (!TakeCount(1, &count)) return Failed();
          pos_ += count;
          return {Token::Word, text_.substr(pos_ - count, count)};
        case kBinString: {
          if (!TakeCount(1, &count)) return Failed();
          pos_ += count;
          const Token t{Token::String, text_.substr(pos_ - count, count)};
          // The string's own terminator, a comma or a semicolon.
          std::uint16_t end = 0;
          if (Left() >= 2) {
            const std::size_t at = pos_;
            TakeU16(&end);
            // Only a comma or semicolon code is consumed; any other code is put back for the next
            // read.
            if (end != kBinComma && end != kBinSemicolon) pos_ = at;
          }
          return t;
        }
        case kBinInteger: {
          std::uint32_t value = 0;
          if (!TakeU32(&value)) return Failed();
          Token t{Token::Integer, {}};
          t.number = value;
          return t;
        }
        case kBinGuid:
          // The 16 GUID bytes are skipped, like angle-bracketed GUIDs in text.
          if (Left() < 16) return Failed();
          pos_ += 16;
          continue;
        case kBinIntegerList:
        case kBinFloatList:
          listOfFloats_ = code == kBinFloatList;
          if (!TakeCount(listOfFloats_ ? static_cast<std::size_t>(floatBytes_) : 4u, &count)) return Failed();
          // An empty list yields no token, and the loop moves on to the next record.
          if (count == 0) continue;
          listLeft_ = count;
          return ListElement();
        case kBinOpenBrace:
          return {Token::Open, "{"};
        case kBinCloseBrace:
          return {Token::Close, "}"};
        case kBinComma:
        case kBinSemicolon:
        case kBinOpenAngle:
        case kBinCloseAngle:
          continue;
        case kBinTemplate:
          // Returned as a word so the Parser skips template blocks the same way as in text files.
          return {Token::Word, "template"};
        default:
          // Brackets, parentheses, dots and member types appear only inside
          // template declarations, which are skipped whole.
          if ((code >= kBinOpenParen && code <= kBinDot) || (code >= kBinFirstKeyword && code <= kBinLastKeyword))
            return {Token::Word, "#"};
          // Any other code fails the file.
          return Failed();
      }
    }
  }

  std::string_view text_;
  int floatBytes_ = 0;
  std::size_t pos_ = 0;
  // Elements of the current list not yet returned; listOfFloats_ tells their kind.
  std::uint32_t listLeft_ = 0;
  bool listOfFloats_ = false;
  Token peek_;
  bool peeked_ = false;
};

// Staging for one mesh before it is moved into the hierarchy's container.
struct ParsedMesh {
  std::string name;
  MeshGeometry geometry;
  std::vector<MeshMaterial> materials;
  std::vector<std::string> boneNames;
  std::vector<Matrix> boneOffsets;
};

class Parser {
 public:
  Parser(std::string_view text, int floatBytes, CAllocateHierarchy& hierarchy)
      : tokens_(text, floatBytes), hierarchy_(hierarchy) {}

  // The frames at the top of the file as one chain of siblings, the animation
  // sets and the ticks per second; false when the file breaks a rule.
  bool Parse(std::unique_ptr<FrameEx>* root, std::vector<AnimationSet>* sets, float* ticksPerSecond) {
    // Top-level frames are collected first and linked as siblings at the end.
    std::vector<std::unique_ptr<FrameEx>> top;
    while (ok_) {
      const Token t = tokens_.Next();
      if (t.kind == Token::End) break;
      if (t.kind != Token::Word) return Fail();
      if (t.text == "template") {
        // A template declaration holds no data: its name, brace and body are skipped.
        ObjectName();
        if (!ok_ || !SkipBlock()) return false;
      } else if (t.text == "Frame") {
        auto frame = ParseFrame(0);
        if (!frame) return false;
        top.push_back(std::move(frame));
      } else if (t.text == "Mesh") {
        // A mesh outside any frame hangs from a frame of its own.
        auto frame = NewFrame("");
        if (!frame) return false;
        const std::string name = ObjectName();
        frame->meshContainer = ParseMesh(name);
        if (!frame->meshContainer) return false;
        top.push_back(std::move(frame));
      } else if (t.text == "Material") {
        const std::string name = ObjectName();
        MeshMaterial material;
        if (!ParseMaterial(&material)) return false;
        // Named materials are kept for references in later material lists. A repeated name
        // replaces the earlier material, and a reference finds only materials that came before it.
        namedMaterials_[name] = material;
      } else if (t.text == "AnimationSet") {
        AnimationSet set;
        set.name = ObjectName();
        if (!ParseAnimationSet(&set)) return false;
        sets->push_back(std::move(set));
      } else if (t.text == "AnimTicksPerSecond") {
        ObjectName();
        const auto ticks = Int();
        // Zero ticks per second is refused; without this object the default of 4800 stays.
        if (!ticks || *ticks == 0 || !Expect(Token::Close)) return Fail();
        *ticksPerSecond = static_cast<float>(*ticks);
      } else {
        // Any other top-level object is skipped whole, name and body.
        ObjectName();
        if (!SkipBlock()) return false;
      }
    }
    // A tokenizer failure, or a file with no frame and no mesh at top level, fails the parse even
    // when the loop ended cleanly.
    if (!ok_ || tokens_.failed || top.empty()) return Fail();
    // Walks backwards so each frame takes the chain already linked after it. For three frames,
    // top[1] gets top[2], then top[0] gets top[1]; with one frame the loop does not run.
    for (std::size_t i = top.size() - 1; i > 0; --i) top[i - 1]->sibling = std::move(top[i]);
    *root = std::move(top.front());
    return true;
  }

 private:
  // A failure is latched: ok_ stays false, and later steps check it and return.
  bool Fail() {
    ok_ = false;
    return false;
  }

  bool Expect(Token::Kind kind) {
    if (tokens_.Next().kind != kind) return Fail();
    return true;
  }

  // The optional name of an object, then its opening brace.
  std::string ObjectName() {
    std::string name;
    Token t = tokens_.Next();
    if (t.kind == Token::Word) {
      if (t.text.size() > kMaxName) {
        Fail();
        return {};
      }
      name = std::string(t.text);
      t = tokens_.Next();
    }
    if (t.kind != Token::Open) Fail();
    return name;
  }

  // Skips to the brace that closes the one just opened.
  bool SkipBlock() {
    // Counts nested braces. Nesting past kMaxDepth, or End before the matching brace, fails.
    int depth = 1;
    while (depth > 0) {
      const Token t = tokens_.Next();
      if (t.kind == Token::End) return Fail();
      if (t.kind == Token::Open && ++depth > kMaxDepth) return Fail();
      if (t.kind == Token::Close) --depth;
    }
    return true;
  }

  // Binary integers arrive as Integer tokens. Text integers must fill the whole word, so "12a" is
  // refused.
  std::optional<std::int64_t> Int() {
    const Token t = tokens_.Next();
    std::int64_t v = 0;
    if (t.kind == Token::Integer) return static_cast<std::int64_t>(t.number);
    if (t.kind != Token::Word) return std::nullopt;
    const auto [end, error] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    if (error != std::errc() || end != t.text.data() + t.text.size()) return std::nullopt;
    return v;
  }

  // A count no larger than `limit`.
  std::optional<std::size_t> Count(std::size_t limit) {
    const auto v = Int();
    if (!v || *v < 0 || static_cast<std::uint64_t>(*v) > limit) return std::nullopt;
    return static_cast<std::size_t>(*v);
  }

  // Either a binary Real or a whole text word. NaN and infinities fail.
  bool Float(float* out) {
    const Token t = tokens_.Next();
    if (t.kind == Token::Real) {
      *out = static_cast<float>(t.number);
      if (!std::isfinite(*out)) return Fail();
      return true;
    }
    if (t.kind != Token::Word) return Fail();
    const auto [end, error] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), *out);
    if (error != std::errc() || end != t.text.data() + t.text.size() || !std::isfinite(*out)) return Fail();
    return true;
  }

  bool Floats(float* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!Float(&out[i])) return false;
    return true;
  }

  bool ReadMatrix(Matrix* m) { return Floats(&m->m[0][0], 16); }

  // Every frame counts toward kMaxFrames, including the wrapper frames made for loose meshes.
  std::unique_ptr<FrameEx> NewFrame(std::string_view name) {
    if (++frames_ > kMaxFrames) {
      Fail();
      return nullptr;
    }
    return hierarchy_.CreateFrame(name);
  }

  std::unique_ptr<FrameEx> ParseFrame(int depth) {
    // This bound also limits the recursion of ForEachFrame, Combine and DestroyFrame on the
    // finished tree.
    if (depth >= kMaxDepth) {
      Fail();
      return nullptr;
    }
    const std::string name = ObjectName();
    auto frame = NewFrame(name);
    if (!ok_ || !frame) return nullptr;
    std::vector<std::unique_ptr<FrameEx>> children;
    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == Token::Close) break;
      if (t.kind != Token::Word) {
        Fail();
        return nullptr;
      }
      if (t.text == "FrameTransformMatrix") {
        ObjectName();
        if (!ok_ || !ReadMatrix(&frame->transformation) || !Expect(Token::Close)) return nullptr;
      } else if (t.text == "Frame") {
        auto child = ParseFrame(depth + 1);
        if (!child) return nullptr;
        children.push_back(std::move(child));
      } else if (t.text == "Mesh") {
        if (frame->meshContainer) {
          Fail();  // one mesh per frame
          return nullptr;
        }
        const std::string meshName = ObjectName();
        frame->meshContainer = ParseMesh(meshName);
        if (!frame->meshContainer) return nullptr;
      } else {
        ObjectName();
        if (!ok_ || !SkipBlock()) return nullptr;
      }
    }
    // Children are chained from the back and the first becomes firstChild; with one child the loop
    // does nothing.
    for (std::size_t i = children.size(); i > 1; --i) children[i - 2]->sibling = std::move(children[i - 1]);
    if (!children.empty()) frame->firstChild = std::move(children.front());
    return frame;
  }

  // Faces as read: each a list of vertex indices.
  bool ReadFaces(std::size_t vertexCount, std::vector<std::vector<std::uint32_t>>* faces) {
    // Each face has 3 to kMaxFaceCorners corners, and each index must be below vertexCount. A
    // count of 0 vertices refuses any face.
    const auto count = Count(kMaxFaces);
    if (!count) return Fail();
    faces->reserve(*count);
    for (std::size_t f = 0; f < *count; ++f) {
      const auto corners = Count(kMaxFaceCorners);
      if (!corners || *corners < 3) return Fail();
      std::vector<std::uint32_t> face(*corners);
      for (auto& index : face) {
        const auto v = Count(vertexCount == 0 ? 0 : vertexCount - 1);
        if (!v || vertexCount == 0) return Fail();
        index = static_cast<std::uint32_t>(*v);
      }
      faces->push_back(std::move(face));
    }
    return true;
  }

  std::unique_ptr<MeshContainerEx> ParseMesh(const std::string& name) {
    if (!ok_) return nullptr;
    ParsedMesh mesh;
    mesh.name = name;
    MeshGeometry& g = mesh.geometry;
    const auto vertexCount = Count(kMaxVertices);
    // A mesh needs at least one vertex, so the vertexCount − 1 limits below cannot wrap.
    if (!vertexCount || *vertexCount == 0) {
      Fail();
      return nullptr;
    }
    g.positions.resize(*vertexCount);
    for (Vec3& p : g.positions)
      if (!Float(&p.x) || !Float(&p.y) || !Float(&p.z)) return nullptr;
    std::vector<std::vector<std::uint32_t>> faces;
    if (!ReadFaces(*vertexCount, &faces)) return nullptr;
    // Faces that no material list covers use material 0.
    std::vector<std::uint32_t> faceMaterials(faces.size(), 0);
    std::vector<std::vector<std::uint32_t>> skinIndices;
    std::vector<std::vector<float>> skinWeights;

    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == Token::Close) break;
      if (t.kind != Token::Word) {
        Fail();
        return nullptr;
      }
      // Normals are indexed per face corner and copied to the vertex at that corner. When corners
      // sharing a vertex name different normals, the last face read wins.
      if (t.text == "MeshNormals") {
        ObjectName();
        const auto normalCount = Count(kMaxVertices);
        if (!ok_ || !normalCount) {
          Fail();
          return nullptr;
        }
        std::vector<Vec3> normals(*normalCount);
        for (Vec3& n : normals)
          if (!Float(&n.x) || !Float(&n.y) || !Float(&n.z)) return nullptr;
        std::vector<std::vector<std::uint32_t>> normalFaces;
        if (!ReadFaces(*normalCount, &normalFaces) || !Expect(Token::Close)) return nullptr;
        // Each face corner names its normal; the normal goes to the corner's vertex.
        if (normalFaces.size() != faces.size()) {
          Fail();
          return nullptr;
        }
        // Vertices that no face touches keep a zero normal. Because the list now matches the
        // vertex count, no normals are computed for this mesh later.
        g.normals.assign(*vertexCount, Vec3{});
        for (std::size_t f = 0; f < faces.size(); ++f) {
          if (normalFaces[f].size() != faces[f].size()) {
            Fail();
            return nullptr;
          }
          for (std::size_t c = 0; c < faces[f].size(); ++c) g.normals[faces[f][c]] = normals[normalFaces[f][c]];
        }
      } else if (t.text == "MeshTextureCoords") {
        ObjectName();
        const auto count = Count(kMaxVertices);
        // Texture coordinates must match the vertices one to one.
        if (!ok_ || !count || *count != *vertexCount) {
          Fail();
          return nullptr;
        }
        g.uvs.resize(*count);
        for (auto& uv : g.uvs)
          if (!Floats(uv.data(), 2)) return nullptr;
        if (!Expect(Token::Close)) return nullptr;
      } else if (t.text == "MeshMaterialList") {
        ObjectName();
        if (!ok_ || !ParseMaterialList(faces.size(), &faceMaterials, &mesh.materials)) return nullptr;
      } else if (t.text == "SkinWeights") {
        ObjectName();
        const Token bone = tokens_.Next();
        // A quoted bone name, a count of at most the vertex count, that many vertex indices, as
        // many weights, then the bone's 16-float offset matrix.
        const auto count = Count(*vertexCount);
        if (!ok_ || bone.kind != Token::String || bone.text.size() > kMaxName || !count ||
            mesh.boneNames.size() >= kMaxBones) {
          Fail();
          return nullptr;
        }
        std::vector<std::uint32_t> indices(*count);
        for (auto& index : indices) {
          const auto v = Count(*vertexCount - 1);
          if (!v) {
            Fail();
            return nullptr;
          }
          index = static_cast<std::uint32_t>(*v);
        }
        std::vector<float> weights(*count);
        if (!Floats(weights.data(), static_cast<int>(*count))) return nullptr;
        Matrix offset;
        if (!ReadMatrix(&offset) || !Expect(Token::Close)) return nullptr;
        mesh.boneNames.emplace_back(bone.text);
        mesh.boneOffsets.push_back(offset);
        skinIndices.push_back(std::move(indices));
        skinWeights.push_back(std::move(weights));
      } else {
        ObjectName();
        if (!ok_ || !SkipBlock()) return nullptr;
      }
    }

    // Faces become fans of triangles with the face's material.
    for (std::size_t f = 0; f < faces.size(); ++f) {
      for (std::size_t c = 1; c + 1 < faces[f].size(); ++c) {
        g.triangles.push_back({{faces[f][0], faces[f][c], faces[f][c + 1]}, faceMaterials[f]});
      }
    }
    if (!mesh.boneNames.empty()) {
      // Slots start at weight 0. A bone's weight replaces the weakest slot only when it is larger,
      // so each vertex keeps its four heaviest positive weights and a later bone loses a tie. For
      // example, slots 0.1, 0.2, 0.3 and 0.4 meeting 0.25 drop the 0.1.
      g.influences.assign(*vertexCount, {});
      for (std::size_t b = 0; b < mesh.boneNames.size(); ++b) {
        for (std::size_t k = 0; k < skinIndices[b].size(); ++k) {
          // Each vertex keeps its strongest influences.
          auto& slots = g.influences[skinIndices[b][k]];
          auto weakest = std::min_element(slots.begin(), slots.end(),
                                          [](const auto& a, const auto& c) { return a.weight < c.weight; });
          if (skinWeights[b][k] > weakest->weight) *weakest = {static_cast<std::uint16_t>(b), skinWeights[b][k]};
        }
      }
    }
    // The hierarchy fills in what the file lacked and ties the mesh to its model.
    return hierarchy_.CreateMeshContainer(mesh.name, std::move(mesh.geometry), std::move(mesh.materials),
                                          std::move(mesh.boneNames), std::move(mesh.boneOffsets));
  }

  bool ParseMaterialList(std::size_t faceCount, std::vector<std::uint32_t>* faceMaterials,
                         std::vector<MeshMaterial>* materials) {
    // The material count comes first, then the number of per-face indices (at most the face
    // count), then one index per listed face.
    const auto materialCount = Count(kMaxMaterials);
    const auto indexCount = Count(faceCount);
    if (!materialCount || !indexCount) return Fail();
    for (std::size_t f = 0; f < *indexCount; ++f) {
      const auto m = Count(*materialCount == 0 ? 0 : *materialCount - 1);
      if (!m || *materialCount == 0) return Fail();
      (*faceMaterials)[f] = static_cast<std::uint32_t>(*m);
    }
    // Faces past the list take the last material listed.
    for (std::size_t f = *indexCount; f<faceCount&& * indexCount> 0; ++f)
      (*faceMaterials)[f] = (*faceMaterials)[*indexCount - 1];
    // The materials follow, inline or as brace-wrapped names of earlier ones. Their number must
    // equal the declared count exactly.
    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == Token::Close) break;
      if (t.kind == Token::Open) {
        // A reference to a material named earlier in the file.
        const Token ref = tokens_.Next();
        if (ref.kind != Token::Word || !Expect(Token::Close)) return Fail();
        const auto found = namedMaterials_.find(std::string(ref.text));
        if (found == namedMaterials_.end()) return Fail();
        materials->push_back(found->second);
      } else if (t.kind == Token::Word && t.text == "Material") {
        ObjectName();
        MeshMaterial material;
        if (!ok_ || !ParseMaterial(&material)) return false;
        materials->push_back(material);
      } else {
        return Fail();
      }
      // Fails as soon as there are more materials than declared, not only at the end.
      if (materials->size() > *materialCount) return Fail();
    }
    if (materials->size() != *materialCount) return Fail();
    return true;
  }

  bool ParseMaterial(MeshMaterial* material) {
    // A material starts with 11 floats, and only the first four, the diffuse RGBA, are kept.
    float values[11];
    if (!ok_ || !Floats(values, 11)) return false;
    material->diffuse = {values[0], values[1], values[2], values[3]};
    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == Token::Close) return true;
      if (t.kind != Token::Word) return Fail();
      ObjectName();
      if (!ok_) return false;
      // Both spellings of the texture field are accepted; a later one replaces an earlier one.
      if (t.text == "TextureFilename" || t.text == "TextureFileName") {
        const Token file = tokens_.Next();
        if (file.kind != Token::String || file.text.size() > kMaxName || !Expect(Token::Close)) return Fail();
        material->textureName = std::string(file.text);
      } else if (!SkipBlock()) {
        return false;
      }
    }
  }

  bool ParseAnimationSet(AnimationSet* set) {
    if (!ok_) return false;
    for (;;) {
      const Token t = tokens_.Next();
      if (t.kind == Token::Close) return true;
      if (t.kind != Token::Word) return Fail();
      ObjectName();
      if (!ok_) return false;
      if (t.text != "Animation") {
        if (!SkipBlock()) return false;
        continue;
      }
      AnimationTrack track;
      for (;;) {
        const Token u = tokens_.Next();
        if (u.kind == Token::Close) break;
        // A brace-wrapped name ties the track to a frame; a track without one fails the file.
        if (u.kind == Token::Open) {
          const Token ref = tokens_.Next();
          if (ref.kind != Token::Word || ref.text.size() > kMaxName || !Expect(Token::Close)) return Fail();
          track.frameName = std::string(ref.text);
        } else if (u.kind == Token::Word && u.text == "AnimationKey") {
          ObjectName();
          // All key kinds of a track go into the same AnimationTrack, and every key raises the
          // set's length.
          if (!ok_ || !ParseKeys(&track, &set->length)) return false;
        } else if (u.kind == Token::Word) {
          ObjectName();
          if (!ok_ || !SkipBlock()) return false;
        } else {
          return Fail();
        }
      }
      if (track.frameName.empty()) return Fail();
      set->tracks.push_back(std::move(track));
    }
  }

  bool ParseKeys(AnimationTrack* track, float* length) {
    const auto type = Int();
    const auto count = Count(kMaxKeys);
    if (!type || !count) return Fail();
    // The key type fixes how many values each key carries: 4 for rotation (w, x, y, z), 3 for
    // scale or position, 16 for a matrix. Type 3 is refused.
    static constexpr int kValues[5] = {4, 3, 3, -1, 16};  // rotation, scale, position, -, matrix
    if (*type < 0 || *type > 4 || kValues[*type] < 0) return Fail();
    const int expected = kValues[*type];
    float previous = -1.0f;
    for (std::size_t k = 0; k < *count; ++k) {
      const auto time = Int();
      const auto values = Int();
      // Times must be non-negative and non-decreasing within a key block; the set's length becomes
      // the largest time in any of its tracks.
      if (!time || *time < 0 || static_cast<float>(*time) < previous || !values || *values != expected) return Fail();
      const float at = static_cast<float>(*time);
      previous = at;
      *length = std::max(*length, at);
      float v[16];
      if (!Floats(v, expected)) return false;
      switch (*type) {
        case 0:
          // Stored conjugated, as model exporters write them.
          track->rotations.push_back({at, {v[0], -v[1], -v[2], -v[3]}});
          break;
        case 1:
          track->scales.push_back({at, {v[0], v[1], v[2]}});
          break;
        case 2:
          track->positions.push_back({at, {v[0], v[1], v[2]}});
          break;
        default: {
          Matrix m;
          // The 16 values fill the matrix row by row.
          std::copy(v, v + 16, &m.m[0][0]);
          track->matrices.push_back({at, m});
          break;
        }
      }
    }
    return Expect(Token::Close);
  }

  Tokenizer tokens_;
  CAllocateHierarchy& hierarchy_;
  std::map<std::string, MeshMaterial> namedMaterials_;
  std::size_t frames_ = 0;
  bool ok_ = true;
};

// Visits every frame, siblings by a loop and children by recursion (whose
// depth the parser bounds).
void ForEachFrame(FrameEx* frame, const std::function<void(FrameEx&)>& visit) {
  // Pre-order: a frame, then its whole subtree, then its next sibling.
  for (; frame; frame = frame->sibling.get()) {
    visit(*frame);
    ForEachFrame(frame->firstChild.get(), visit);
  }
}

void Combine(FrameEx* frame, const Matrix* parent) {
  for (; frame; frame = frame->sibling.get()) {
    // Row vectors, so the local matrix applies before the parent's combined one; top-level frames
    // use their local matrix alone.
    frame->combined = parent ? Multiply(frame->transformation, *parent) : frame->transformation;
    Combine(frame->firstChild.get(), &frame->combined);
  }
}

// Finds the last key at or before t and the key after it, with blend the fraction between them.
// Before the first key or after the last, it clamps to that key with blend 0. For keys at 0 and
// 100 and t = 25, the result is key 0, next key 100 and blend 0.25.
template <typename T>
const AnimationTrack::Key<T>* KeyPair(const std::vector<AnimationTrack::Key<T>>& keys, float t, float* blend,
                                      const AnimationTrack::Key<T>** next) {
  if (keys.empty()) return nullptr;
  auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
  if (after == keys.begin()) {
    *next = &keys.front();
    *blend = 0.0f;
    return &keys.front();
  }
  const auto* before = &*(after - 1);
  if (after == keys.end()) {
    *next = before;
    *blend = 0.0f;
    return before;
  }
  *next = &*after;
  const float span = after->time - before->time;
  *blend = span > 0.0f ? (t - before->time) / span : 0.0f;
  return before;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float s) {
  return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

// Matrix keys win over the separate kinds and are blended element by element.
Matrix TrackMatrix(const AnimationTrack& track, float t, const Matrix& current) {
  float s = 0.0f;
  if (!track.matrices.empty()) {
    const AnimationTrack::Key<Matrix>* next = nullptr;
    const auto* key = KeyPair(track.matrices, t, &s, &next);
    Matrix m;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) m.m[i][j] = key->value.m[i][j] + (next->value.m[i][j] - key->value.m[i][j]) * s;
    return m;
  }
  // A track with no keys leaves the frame's matrix as it was.
  if (track.rotations.empty() && track.scales.empty() && track.positions.empty()) return current;
  // A missing kind keeps unit scale, zero translation or a default-constructed quaternion.
  Vec3 scale{1.0f, 1.0f, 1.0f}, position;
  AnimationTrack::Quaternion q;
  if (!track.scales.empty()) {
    const AnimationTrack::Key<Vec3>* next = nullptr;
    const auto* key = KeyPair(track.scales, t, &s, &next);
    scale = Lerp(key->value, next->value, s);
  }
  if (!track.positions.empty()) {
    const AnimationTrack::Key<Vec3>* next = nullptr;
    const auto* key = KeyPair(track.positions, t, &s, &next);
    position = Lerp(key->value, next->value, s);
  }
  if (!track.rotations.empty()) {
    const AnimationTrack::Key<AnimationTrack::Quaternion>* next = nullptr;
    const auto* key = KeyPair(track.rotations, t, &s, &next);
    AnimationTrack::Quaternion a = key->value, b = next->value;
    const float dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    // q and −q give the same rotation, so flipping b when the dot product is negative blends along
    // the shorter arc. The blend is linear and then normalised.
    const float sign = dot < 0.0f ? -1.0f : 1.0f;  // the shorter way round
    q = {a.w + (sign * b.w - a.w) * s, a.x + (sign * b.x - a.x) * s, a.y + (sign * b.y - a.y) * s,
         a.z + (sign * b.z - a.z) * s};
    const float length = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // A zero-length result falls back to the default quaternion.
    if (length > 0.0f) {
      q.w /= length;
      q.x /= length;
      q.y /= length;
      q.z /= length;
    } else {
      q = {};
    }
  }
  // Scale, then rotation, then translation (row vectors).
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  // Rotation matrix of a unit quaternion for row vectors, with rows scaled by the x, y and z scale
  // and the translation in row 3. With w = 1, x = y = z = 0 and scale 2, the diagonal is 2.
  Matrix r = Matrix::Identity();
  r.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  r.m[0][1] = 2.0f * (x * y + z * w);
  r.m[0][2] = 2.0f * (x * z - y * w);
  r.m[1][0] = 2.0f * (x * y - z * w);
  r.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  r.m[1][2] = 2.0f * (y * z + x * w);
  r.m[2][0] = 2.0f * (x * z + y * w);
  r.m[2][1] = 2.0f * (y * z - x * w);
  r.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] *= scale.x;
    r.m[1][j] *= scale.y;
    r.m[2][j] *= scale.z;
  }
  r.m[3][0] = position.x;
  r.m[3][1] = position.y;
  r.m[3][2] = position.z;
  return r;
}

// Normals from the triangles, for a mesh that has none.
void ComputeNormals(MeshGeometry& g) {
  // Each triangle adds its unnormalised cross product to its three corners, so larger triangles
  // weigh more. Vertices in no triangle keep a zero normal.
  g.normals.assign(g.positions.size(), Vec3{});
  for (const auto& t : g.triangles) {
    const Vec3& a = g.positions[t.index[0]];
    const Vec3& b = g.positions[t.index[1]];
    const Vec3& c = g.positions[t.index[2]];
    const Vec3 n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
    for (std::uint32_t i : t.index) {
      g.normals[i].x += n.x;
      g.normals[i].y += n.y;
      g.normals[i].z += n.z;
    }
  }
  for (Vec3& n : g.normals) {
    if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) n = Normalize(n);
  }
}

// For each triangle edge, the triangle across it (0xFFFFFFFF: none).
std::vector<std::uint32_t> Adjacency(const MeshGeometry& g) {
  // Edges are keyed by their directed vertex pair, and a neighbour holds the same edge in the
  // opposite direction, so only triangles wound the same way are linked. For example, (0,1,2) and
  // (2,1,3) share 1→2 and 2→1. When several triangles hold one directed edge, the first inserted
  // wins.
  std::vector<std::uint32_t> adjacency(g.triangles.size() * 3, 0xFFFFFFFFu);
  std::unordered_map<std::uint64_t, std::uint32_t> edges;
  auto key = [](std::uint32_t a, std::uint32_t b) { return static_cast<std::uint64_t>(a) << 32 | b; };
  for (std::uint32_t t = 0; t < g.triangles.size(); ++t)
    for (int e = 0; e < 3; ++e)
      edges.emplace(key(g.triangles[t].index[e], g.triangles[t].index[(e + 1) % 3]), t * 3 + e);
  for (std::uint32_t t = 0; t < g.triangles.size(); ++t) {
    for (int e = 0; e < 3; ++e) {
      const auto found = edges.find(key(g.triangles[t].index[(e + 1) % 3], g.triangles[t].index[e]));
      // A degenerate triangle whose reversed edge matches itself is not made its own neighbour.
      if (found != edges.end() && found->second / 3 != t) adjacency[t * 3 + e] = found->second / 3;
    }
  }
  return adjacency;
}

}  // namespace

// --- Animation controller ---

void CAnimationController::SetAnimationSets(std::shared_ptr<const std::vector<AnimationSet>> sets,
                                            float ticksPerSecond) {
  sets_ = std::move(sets);
  // A non-positive rate falls back to 4800 ticks per second. The first set becomes current, or
  // none (−1) when there are no sets.
  ticksPerSecond_ = ticksPerSecond > 0.0f ? ticksPerSecond : 4800.0f;
  set_ = sets_ && !sets_->empty() ? 0 : -1;
  position_ = 0.0;
  speed_ = 1.0f;
}

// A null output records the frame as driven by another controller; IsDriving is false for it.
void CAnimationController::Bind(const std::string& frameName, Matrix* output) { outputs_[frameName] = output; }

bool CAnimationController::IsDriving(const std::string& frameName) const {
  const auto found = outputs_.find(frameName);
  return found != outputs_.end() && found->second;
}

void CAnimationController::Clear() {
  sets_.reset();
  outputs_.clear();
  set_ = -1;
  position_ = 0.0;
  speed_ = 1.0f;
}

bool CAnimationController::SetTrackAnimationSet(int index) {
  if (!sets_ || index < 0 || static_cast<std::size_t>(index) >= sets_->size()) return false;
  set_ = index;
  return true;
}

void CAnimationController::AdvanceTime(double seconds) {
  // Time advances even with no set. The pose is taken at position × ticks per second, wrapped into
  // the set's length: at 4800 ticks/s, length 9600 and position 2.5 s, the 12000 ticks wrap to
  // 2400. A zero-length set always shows tick 0.
  position_ += seconds * speed_;
  if (!sets_ || set_ < 0) return;
  const AnimationSet& set = (*sets_)[static_cast<std::size_t>(set_)];
  double ticks = position_ * ticksPerSecond_;
  if (set.length > 0.0f) {
    ticks = std::fmod(ticks, static_cast<double>(set.length));
    // fmod keeps the sign of its argument, so a negative position from a negative speed is shifted
    // into 0…length.
    if (ticks < 0.0) ticks += set.length;
  } else {
    ticks = 0.0;
  }
  for (const AnimationTrack& track : set.tracks) {
    const auto found = outputs_.find(track.frameName);
    // Tracks for frames this controller does not drive are skipped. The others overwrite the
    // frame's local matrix, which TrackMatrix returns unchanged when the track has no keys.
    if (found == outputs_.end() || !found->second) continue;
    *found->second = TrackMatrix(track, static_cast<float>(ticks), *found->second);
  }
}

// --- Hierarchy ---

std::unique_ptr<FrameEx> CAllocateHierarchy::CreateFrame(std::string_view name) {
  auto frame = std::make_unique<FrameEx>();
  frame->name = std::string(name);
  return frame;
}

std::unique_ptr<MeshContainerEx> CAllocateHierarchy::CreateMeshContainer(std::string_view name, MeshGeometry geometry,
                                                                         std::vector<MeshMaterial> materials,
                                                                         std::vector<std::string> boneNames,
                                                                         std::vector<Matrix> boneOffsets) {
  auto mesh = std::make_unique<MeshContainerEx>();
  mesh->SetName(std::string(name).c_str());
  mesh->geometry = std::move(geometry);
  // Normals are computed only when the file gave none.
  if (mesh->geometry.normals.size() != mesh->geometry.positions.size()) ComputeNormals(mesh->geometry);
  mesh->adjacency = Adjacency(mesh->geometry);
  mesh->materials = std::move(materials);
  for (const MeshMaterial& material : mesh->materials) {
    // Each material maps to a texture slot of the model, or to −1 when it names no texture or the
    // name is refused. Equal names share one slot.
    mesh->textureIndices.push_back(material.textureName.empty() ? -1 : owner_.AddTexture(material.textureName));
  }
  mesh->boneNames = std::move(boneNames);
  mesh->boneOffsets = std::move(boneOffsets);
  // Bone matrices stay null until CXModel::BindBones points them at the combined matrices of
  // frames.
  mesh->boneMatrices.assign(mesh->boneNames.size(), nullptr);
  CXModel* model = &owner_;
  // The lambdas hold raw pointers to the model and to this mesh object, so the mesh must stay
  // where its unique_ptr put it and must not outlive the model.
  mesh->textureOf = [model](int index) { return model->Texture(index); };
  MeshContainerEx* self = mesh.get();
  mesh->drawSubset = [self](plat::render::Effect& effect, std::size_t subset) {
    DrawMeshSubset(*self, effect, subset);
  };
  return mesh;
}

void CAllocateHierarchy::DestroyFrame(std::unique_ptr<FrameEx> frame) {
  // Siblings are unlinked one by one so a long chain is not freed recursively.
  while (frame) {
    // Children are destroyed by recursion, bounded by the parser's depth limit, and each mesh is
    // released before its frame goes.
    DestroyFrame(std::move(frame->firstChild));
    DestroyMeshContainer(std::move(frame->meshContainer));
    frame = std::move(frame->sibling);
  }
}

void CAllocateHierarchy::DestroyMeshContainer(std::unique_ptr<MeshContainerEx> mesh) {
  if (mesh) mesh->Release();
}

// --- Model ---

bool CXModel::Load(const char* path) {
  // Any earlier model is freed first, and a failed load leaves the model empty.
  Release();
  if (!path) return false;
  std::vector<std::uint8_t> bytes;
  if (!g_FileSystem.ReadAll(path, bytes)) return false;
  // The folder is taken before parsing because AddTexture uses it while the meshes are built.
  if (!folderSet_) {
    // Textures lie beside the model unless a folder was set.
    std::string fileName;
    CAppDirectory::SplitPath(path, textureFolder_, fileName);
  }
  return LoadFromMemory({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool CXModel::LoadFromMemory(std::string_view text) {
  Release();
  // "xof ", a four-digit version, the "txt " or "bin " format and 32- or
  // 64-bit floats. Compressed files are not read.
  if (text.size() < 16 || text.substr(0, 4) != "xof " || (text.substr(8, 4) != "txt " && text.substr(8, 4) != "bin ") ||
      (text.substr(12, 4) != "0032" && text.substr(12, 4) != "0064")) {
    return false;
  }
  // Bytes 4 to 7, the version, are not checked. The 16-byte header is cut off before the text
  // reaches the parser.
  const bool binary = text.substr(8, 4) == "bin ";
  // Text files ignore the float width; binary files read 4- or 8-byte floats.
  const int floatBytes = !binary ? 0 : text.substr(12, 4) == "0032" ? 4 : 8;
  auto sets = std::make_shared<std::vector<AnimationSet>>();
  float ticksPerSecond = 4800.0f;
  bool parsed = false;
  {
    // Parsing registers textures through the texture manager, so it runs under the device lock.
    // The lock is released before the controllers are set up.
    CLockGuard guard(g_GraphicsDevice.DeviceLock());
    CAllocateHierarchy hierarchy(*this);
    Parser parser(text.substr(16), floatBytes, hierarchy);
    parsed = parser.Parse(&root_, sets.get(), &ticksPerSecond);
  }
  if (!parsed) {
    // Drops the partial tree and any textures already loaded.
    Release();
    return false;
  }
  // The loaded_ controller and every frame controller share the same sets.
  sets_ = sets;
  loaded_.SetAnimationSets(sets_, ticksPerSecond);
  for (auto& controller : controllers_) controller.SetAnimationSets(sets_, ticksPerSecond);
  BindFrames(root_.get());
  // A mesh that names a bone with no frame fails the whole load.
  if (!BindBones(root_.get())) {
    Release();
    return false;
  }
  // Combined matrices are computed once, so bone pointers read valid values before the first draw.
  UpdateMatrices();
  return true;
}

void CXModel::BindFrames(FrameEx* root) {
  // The name prefix of each controller's frames ("Bip" and its number).
  static constexpr const char* prefix[kControllers] = {"Bip00", "Bip01"};
  // Every named frame is bound in every controller: the controller whose prefix starts the name
  // gets the frame's local matrix, the others a null entry. Names matching no prefix go to
  // controller 0, so "Bip01 Spine" goes to controller 1 and "Root" to controller 0.
  ForEachFrame(root, [&](FrameEx& frame) {
    if (frame.name.empty()) return;
    int driver = 0;
    for (int c = 0; c < kControllers; ++c)
      if (frame.name.rfind(prefix[c], 0) == 0) driver = c;
    for (int c = 0; c < kControllers; ++c)
      controllers_[c].Bind(frame.name, c == driver ? &frame.transformation : nullptr);
  });
}

bool CXModel::BindBones(FrameEx* root) {
  bool ok = true;
  // At its first unknown bone a mesh stops binding and the result becomes false, but the remaining
  // meshes are still visited.
  ForEachFrame(root, [&](FrameEx& frame) {
    MeshContainerEx* mesh = frame.meshContainer.get();
    if (!mesh) return;
    for (std::size_t b = 0; b < mesh->boneNames.size(); ++b) {
      // With duplicate frame names, the first in visit order is the one bound.
      const FrameEx* bone = FindFrame(mesh->boneNames[b]);
      if (!bone) {
        ok = false;  // a bone that names no frame
        return;
      }
      mesh->boneMatrices[b] = &bone->combined;
    }
  });
  return ok;
}

void CXModel::Release() {
  // Frames go through the hierarchy so that their meshes are released with them.
  if (root_) {
    CAllocateHierarchy hierarchy(*this);
    hierarchy.DestroyFrame(std::move(root_));
  }
  loaded_.Clear();
  for (auto& controller : controllers_) controller.Clear();
  sets_.reset();
  for (Handle texture : textures_)
    if (!texture.IsNull()) g_TextureManager.Release(texture);
  textures_.clear();
  replacements_.clear();
  textureNames_.clear();
}

FrameEx* CXModel::FindFrame(std::string_view name) const {
  FrameEx* found = nullptr;
  ForEachFrame(root_.get(), [&](FrameEx& frame) {
    // The first frame in visit order wins; the walk still covers the whole tree after a match.
    if (!found && frame.name == name) found = &frame;
  });
  return found;
}

const Matrix* CXModel::CombinedMatrix(std::string_view frame) const {
  const FrameEx* f = FindFrame(frame);
  return f ? &f->combined : nullptr;
}

Matrix* CXModel::LocalMatrix(std::string_view frame) {
  FrameEx* f = FindFrame(frame);
  return f ? &f->transformation : nullptr;
}

bool CXModel::SetFrameUserValue(std::string_view frame, std::uint32_t value) {
  FrameEx* f = FindFrame(frame);
  if (!f) return false;
  f->userValue = value;
  return true;
}

// A replacement in range redirects the slot to another loaded texture, and one out of range is
// ignored. For example, replacements_[2] = 0 makes slot 2 draw texture 0.
Handle CXModel::Texture(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= textures_.size()) return Handle();
  const int replacement = replacements_[static_cast<std::size_t>(index)];
  if (replacement >= 0 && static_cast<std::size_t>(replacement) < textures_.size())
    return textures_[static_cast<std::size_t>(replacement)];
  return textures_[static_cast<std::size_t>(index)];
}

void CXModel::SetTextureReplacement(int index, int replacement) {
  if (index < 0 || static_cast<std::size_t>(index) >= replacements_.size()) return;
  // Negative replacements are stored as −1. Large ones are stored as given, and Texture ignores
  // them.
  replacements_[static_cast<std::size_t>(index)] = replacement < 0 ? -1 : replacement;
}

const std::string& CXModel::TextureName(int index) const {
  static const std::string kNone;
  if (index < 0 || static_cast<std::size_t>(index) >= textureNames_.size()) return kNone;
  return textureNames_[static_cast<std::size_t>(index)];
}

int CXModel::AddTexture(const std::string& name) {
  // The name comes from the model file: it may only reach into the texture
  // folder, never out of it.
  if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos) return -1;
  // Checks each component between separators. "a/../b" is refused, while "a..b" is accepted.
  std::size_t start = 0;
  // After a trailing separator start equals name.size(); the empty last part then ends the loop.
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("/\\", start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return -1;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The same name reuses its slot, so a texture shared by several materials loads once.
  for (std::size_t i = 0; i < textureNames_.size(); ++i)
    if (textureNames_[i] == name) return static_cast<int>(i);
  textureNames_.push_back(name);
  // A slot is taken even if the load fails, so indices stay aligned across textures_,
  // textureNames_ and replacements_.
  textures_.push_back(g_TextureManager.Load((textureFolder_ + name).c_str()));
  replacements_.push_back(-1);
  return static_cast<int>(textures_.size() - 1);
}

const std::vector<AnimationSet>& CXModel::AnimationSets() const {
  static const std::vector<AnimationSet> kNone;
  return sets_ ? *sets_ : kNone;
}

// Recomputes every combined matrix from the local ones; call it after the controllers advance and
// before Draw.
void CXModel::UpdateMatrices() { Combine(root_.get(), nullptr); }

void CXModel::Draw() {
  ForEachFrame(root_.get(), [&](FrameEx& frame) {
    if (!frame.meshContainer) return;
    // A skinned mesh is placed by its bones; any other by its frame.
    const Matrix placed = frame.meshContainer->boneNames.empty() ? Multiply(frame.combined, world) : world;
    // For an unskinned mesh the frame's combined matrix applies before world, as rows are
    // multiplied left to right.
    g_DXDraw.DrawMesh(*frame.meshContainer, placed);
  });
}
