# Services the tests need, started on this machine only: a CUPS server with a PDF printer
# queue for the printing test.
# Sourced by scripts/test.sh.

start_test_services() {
  # No shared X server: the tests that need one start a private Xvfb of their own, so the
  # rest of the suite runs on Qt's offscreen platform with no display at all.
  unset DISPLAY
  if [ "$(id -u)" -eq 0 ] && command -v cupsd >/dev/null; then
    # lpstat -r exits 0 whether or not the scheduler runs; only its text tells.
    if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
      cupsd >/dev/null 2>&1 || true
      for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
    fi
    if ! lpstat -p TersaPDF >/dev/null 2>&1; then
      # cups-pdf writes a root job to ~/PDF and a remote one to /var/spool/cups-pdf/ANONYMOUS
      # (Out and AnonDirName of /etc/cups/cups-pdf.conf); the printing test looks in both.
      lpadmin -p TersaPDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd >/dev/null 2>&1 || true
    fi
  fi
}

stop_test_services() {
  if [ -n "${TERSA_XVFB_PID:-}" ]; then
    kill "$TERSA_XVFB_PID" 2>/dev/null || true
  fi
}
