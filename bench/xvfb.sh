# Sourced by the desktop benchmarks: a virtual X server of its own on a free
# display ($display), a work folder ($work), and a cleanup at exit that ends
# the program under test ($zorna, where set) and the server.
work=$(mktemp -d)
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>"$work/xvfb.log" & echo "pid $!")
read -r _ xvfb <&3
read -r number <&3
display=:$number
cleanup() {
  [ -n "${zorna:-}" ] && kill "$zorna" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
