// korvane-benchwriter: prints scanner-like lines with an exact write pattern, for
// the capture benchmarks.
//
//   korvane-benchwriter TOTAL_BYTES LINE_LENGTH WRITE_SIZE [lf]
//
// Each line is LINE_LENGTH bytes including its end (CR LF, or LF with `lf`): a
// path and "  ok", padded with blanks or cut; every 50th line is a report line of
// the same length. WRITE_SIZE 0 writes each line with one call; otherwise the
// lines are written in calls of WRITE_SIZE bytes. On a terminal its output
// processing is switched off so the reader sees exactly these bytes.

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string Line(unsigned long index, std::size_t length, const std::string& end) {
  const std::size_t text_length = length > end.size() ? length - end.size() : 0;
  std::string text;
  if (index % 50 == 49) {
    text = "  Found the Jerusalem virus [JERU]";
    if (text.size() > text_length) text = "  Found [JERU]";
  } else {
    text = "C:\\GAMES\\FILE" + std::to_string(index % 100000) + ".EXE  ok";
  }
  text.resize(text_length, ' ');
  return text + end;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: korvane-benchwriter TOTAL_BYTES LINE_LENGTH WRITE_SIZE [lf]\n", stderr);
    return 2;
  }
  const std::size_t total = std::strtoull(argv[1], nullptr, 10);
  const std::size_t length = std::strtoull(argv[2], nullptr, 10);
  const std::size_t write_size = std::strtoull(argv[3], nullptr, 10);
  const std::string end = argc > 4 && std::string(argv[4]) == "lf" ? "\n" : "\r\n";
  if (length < end.size()) return 2;

  termios terminal{};
  if (isatty(STDOUT_FILENO) && tcgetattr(STDOUT_FILENO, &terminal) == 0) {
    terminal.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(STDOUT_FILENO, TCSANOW, &terminal);
  }

  std::size_t written = 0;
  std::string pending;
  for (unsigned long index = 0; written < total; ++index) {
    std::string line = Line(index, length, end);
    if (line.size() > total - written) line.resize(total - written);
    written += line.size();
    if (write_size == 0) {
      if (!WriteAll(line.data(), line.size())) return 1;
      continue;
    }
    pending += line;
    std::size_t sent = 0;
    while (pending.size() - sent >= write_size) {
      if (!WriteAll(pending.data() + sent, write_size)) return 1;
      sent += write_size;
    }
    pending.erase(0, sent);
  }
  if (!pending.empty() && !WriteAll(pending.data(), pending.size())) return 1;
  return 0;
}
