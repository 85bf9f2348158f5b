#!/usr/bin/env bash
# Starts the services that some tests need, today only the print spooler with a
# PDF queue named PDF as the default printer (and a second one, Draft). Installs nothing but the PDF
# driver, which its package only sets up while the spooler runs. Idempotent and
# quick when everything is already up. Never fails the run: when the spooler
# cannot be had it says so and exits 0, and the printer tests skip themselves.
set -u

note() { echo "start-services: $*"; }
give_up() { note "$* (printer tests will skip)"; exit 0; }

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    give_up "neither root nor password-less sudo"
fi

[ -x /usr/sbin/cupsd ] || give_up "no cupsd (package cups not installed)"
command -v lpstat >/dev/null || give_up "no lpstat (package cups-client not installed)"

spooler_up() { lpstat -r 2>/dev/null | grep -q 'is running'; }

# 1. The spooler. cupsd daemonises and listens by the time it returns.
if ! spooler_up; then
    "${as_root[@]}" /usr/sbin/cupsd >/dev/null 2>&1 || give_up "cupsd did not start"
    for _ in 1 2 3 4 5 6 7 8 9 10; do spooler_up && break; sleep 0.2; done
    spooler_up || give_up "cupsd started but does not answer"
fi

# 2. The PDF driver, installed only now that the spooler answers.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if ! dpkg-query -W -f='${Status}' printer-driver-cups-pdf 2>/dev/null | grep -q 'install ok installed'; then
    note "installing printer-driver-cups-pdf"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        printer-driver-cups-pdf >/dev/null 2>&1 \
    || { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1
         "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
             printer-driver-cups-pdf >/dev/null 2>&1; } \
    || give_up "printer-driver-cups-pdf could not be installed"
fi
[ -e /usr/lib/cups/backend/cups-pdf ] || give_up "the cups-pdf backend is missing"

# 3. The queue, enabled, accepting and the default. The cairo renderer keeps the
#    text of the pages readable by pdftotext.
model=lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
[ -e "$ppd" ] || model=lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
if ! lpstat -v PDF >/dev/null 2>&1; then
    "${as_root[@]}" lpadmin -p PDF -E -v cups-pdf:/ -m "$model" \
        -o pdftops-renderer-default=pdftocairo -o TitlePref=1 >/dev/null 2>&1 \
        || give_up "the PDF queue could not be added"
fi
# The driver's package may have made the queue itself, without these options.
if ! grep -q '^\*DefaultTitlePref: 1' /etc/cups/ppd/PDF.ppd 2>/dev/null; then
    "${as_root[@]}" lpadmin -p PDF -o pdftops-renderer-default=pdftocairo -o TitlePref=1 >/dev/null 2>&1
fi
lpstat -p PDF 2>/dev/null | grep -q 'enabled' || "${as_root[@]}" cupsenable PDF >/dev/null 2>&1
lpstat -a PDF 2>/dev/null | grep -q 'accepting requests' || "${as_root[@]}" cupsaccept PDF >/dev/null 2>&1
lpstat -d 2>/dev/null | grep -q 'destination: PDF$' || "${as_root[@]}" lpadmin -d PDF >/dev/null 2>&1

lpstat -d 2>/dev/null | grep -q 'destination: PDF$' || give_up "PDF is not the default printer"

# 4. A second queue on the same driver, so that choosing a printer can be tried.
if ! lpstat -v Draft >/dev/null 2>&1; then
    "${as_root[@]}" lpadmin -p Draft -E -v cups-pdf:/ -m "$model" >/dev/null 2>&1 \
        || note "the Draft queue could not be added (the printer-choice test will skip)"
fi
note "print spooler up, default printer PDF, second queue Draft"
exit 0
