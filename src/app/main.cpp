/*
 * Hands the process arguments to RunMain, whose result becomes the exit status.
 */
#include "app/runner.hpp"

int main(int argc, char** argv) {
  return coalside::RunMain(argc, argv);
}
