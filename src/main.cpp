// Program entry; the shell provides the real one.
int main() { return 0; }
