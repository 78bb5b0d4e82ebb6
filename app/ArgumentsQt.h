#pragma once
// What Qt is given of the command line: the program name alone. Qt would take
// some arguments for its own options (-reverse, -style, -platform...), while
// every argument of ours is a path. Qt reads the platform settings it needs
// from the environment (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, QT_SCALE_FACTOR...).
struct ArgumentsQt {
  // `programme` is argv[0], which a launcher may leave out (null).
  explicit ArgumentsQt(char* programme) : argv{programme ? programme : nomParDefaut, nullptr} {}
  ArgumentsQt(const ArgumentsQt&) = delete;
  ArgumentsQt& operator=(const ArgumentsQt&) = delete;
  int argc = 1;  // QApplication keeps a reference to it: lives as long as the application
  char* argv[2];

 private:
  char nomParDefaut[14] = "brindlemorrow";
};
