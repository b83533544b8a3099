#!/usr/bin/env bash
# Starts CUPS with a PDF queue (cups-pdf) as the default printer, for the
# test that plots on a real print system. Prints the queue's name and the
# folder its PDFs go to as VARIABLE=value lines for the caller to export;
# exits non-zero, saying why, when CUPS cannot be started here.
set -euo pipefail

QUEUE=DraftwrightPDF
OUT=/var/spool/cups-pdf-draftwright
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "not root and no sudo: cannot set up CUPS" >&2
    return 1
  fi
}

for tool in cupsd lpadmin lpstat; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing: install cups" >&2; exit 1; }
done
[ -f "$PPD" ] || { echo "$PPD is missing: install printer-driver-cups-pdf" >&2; exit 1; }

# Every job becomes a file of its own in one folder, named after the job.
as_root mkdir -p "$OUT"
as_root sed -i -e "s|^#\{0,1\}Out .*|Out $OUT|" -e "s|^#\{0,1\}Label .*|Label 2|" /etc/cups/cups-pdf.conf

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  as_root cupsd || { echo "cupsd would not start" >&2; exit 1; }
fi
for _ in $(seq 50); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.2
done
lpstat -r 2>/dev/null | grep -q "is running" || { echo "the CUPS scheduler did not come up" >&2; exit 1; }

as_root lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$PPD" 2>/dev/null
as_root lpadmin -d "$QUEUE"
echo "DRAFTWRIGHT_CUPS_QUEUE=$QUEUE"
echo "DRAFTWRIGHT_CUPS_PDF_DIR=$OUT"
