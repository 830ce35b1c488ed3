#pragma once
// A small reader for the project file's tags. It is no XML parser: a tag is whatever stands
// between the next "<" and the following ">", and the reader keeps a stack of the tags opened.

#include <string>
#include <vector>

namespace corvane {

template <class Stream>
class xml_stream {
 public:
  virtual ~xml_stream() = default;
  // Reads the next tag, whatever it is, and pops the stack.
  virtual void closeTag() = 0;

  int depth() const { return static_cast<int>(tags_.size()); }
  const std::vector<std::string>& openTags() const { return tags_; }

 protected:
  std::vector<std::string> tags_;
};

template <class Stream>
class xml_istream : public xml_stream<Stream> {
 public:
  // Attaches to an open stream and reads its first tag, the declaration.
  explicit xml_istream(Stream& in) : in_(in) { hasVersion_ = readTag().find("version") != std::string::npos; }

  bool hasVersion() const { return hasVersion_; }
  // True once a tag read ran into the end of input (such a tag reads as "").
  bool atEnd() const { return atEnd_; }
  // True once a tag read, peeks included, met the end of input after its "<": the input was cut
  // inside a tag.
  bool cutShort() const { return cutShort_; }

  // The next tag without consuming it.
  std::string peekTag() {
    const auto position = in_.tellg();
    const bool wasAtEnd = atEnd_;
    std::string tag = readTag();
    in_.clear();
    in_.seekg(position);
    atEnd_ = wasAtEnd;
    return tag;
  }

  void openTag() { this->tags_.push_back(readTag()); }

  void closeTag() override {
    readTag();
    if (!this->tags_.empty()) this->tags_.pop_back();
  }

  // The raw characters between the innermost open tag and its matching closing tag; nested tags
  // are kept verbatim and the element stays open: the stream is left before the closing tag. Returns false, with
  // `content` empty, when the closing tag never comes.
  bool readContent(std::string& content) {
    content.clear();
    if (this->tags_.empty()) return false;
    const auto start = in_.tellg();
    const std::string name = this->tags_.back();
    const int depth = this->depth();
    std::string closing;
    for (;;) {
      const std::string tag = readTag();
      if (atEnd_) return false;
      if (tag.empty() || tag[0] != '/') {
        this->tags_.push_back(tag);
        continue;
      }
      if (!this->tags_.empty()) this->tags_.pop_back();
      if (this->depth() == depth - 1 && tag.compare(1, std::string::npos, name) == 0) {
        closing = tag;
        break;
      }
    }
    this->tags_.push_back(name);
    const auto end = in_.tellg();
    const auto length = static_cast<std::streamoff>(end - start) - static_cast<std::streamoff>(closing.size() + 2);
    in_.seekg(start);
    content.resize(static_cast<size_t>(length));
    in_.read(content.data(), length);
    return true;
  }

 private:
  // Skips up to and including the next "<", then collects characters up to the next ">".
  std::string readTag() {
    std::string tag;
    char ch = 0;
    while (in_.get(ch) && ch != '<') {
    }
    if (!in_) {
      atEnd_ = true;
      return tag;
    }
    while (in_.get(ch) && ch != '>') tag.push_back(ch);
    if (in_) return tag;
    atEnd_ = cutShort_ = true;
    return "";
  }

  Stream& in_;
  bool hasVersion_ = false;
  bool atEnd_ = false;
  bool cutShort_ = false;
};

}  // namespace corvane
