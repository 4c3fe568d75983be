# Shared by run.sh and test.sh: installs the Debian packages Corvane needs.
PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl-dev \
libxcb1-dev libxcb-xkb-dev libxcb-xinput-dev libxcb-xfixes0-dev libpugixml-dev libjpeg62-turbo-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 \
cups printer-driver-cups-pdf poppler-utils"
# The desktop tests: an X server, real window managers, fake input, and a
# D-Bus session for xfwm4's settings.
TEST_PACKAGES="xvfb openbox icewm metacity fluxbox xfwm4 dbus-daemon libxcb-xtest0-dev"

# Installs PACKAGES and the packages named as arguments.
install_packages() {
    local missing=""
    for p in $PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
}
