#!/usr/bin/env bash
# Makes a local CA and a server certificate for 127.0.0.1 and localhost in DIR:
#   ca.crt ca.key server.crt server.key server.pin (the server key's "sha256//<base64>" pin)
# Existing files are kept unless --force is given.
set -euo pipefail

usage() { echo "usage: $0 [--force] [--days N] DIR" >&2; exit 2; }
force=0
days=825
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --force) force=1 ;;
    --days) shift; days=${1:-}; [ -n "$days" ] || usage ;;
    -*) usage ;;
    *) [ -z "$dir" ] || usage; dir=$1 ;;
  esac
  shift
done
[ -n "$dir" ] || usage

mkdir -p "$dir"
cd "$dir"
if [ $force -eq 0 ] && [ -s ca.crt ] && [ -s server.crt ] && [ -s server.key ] && [ -s server.pin ]; then
  exit 0
fi

umask 077
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/ca.key" 2>/dev/null
openssl req -x509 -new -key "$tmp/ca.key" -sha256 -days "$days" -subj "/CN=Block Tower local CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -out "$tmp/ca.crt" 2>/dev/null

openssl ecparam -name prime256v1 -genkey -noout -out "$tmp/server.key" 2>/dev/null
openssl req -new -key "$tmp/server.key" -subj "/CN=localhost" -out "$tmp/server.csr" 2>/dev/null
cat > "$tmp/server.ext" <<EXT
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.crt" -CAkey "$tmp/ca.key" -CAcreateserial \
  -days "$days" -sha256 -extfile "$tmp/server.ext" -out "$tmp/server.crt" 2>/dev/null

pin=$(openssl pkey -in "$tmp/server.key" -pubout -outform der 2>/dev/null | openssl dgst -sha256 -binary | base64)
echo "sha256//$pin" > "$tmp/server.pin"

chmod 644 "$tmp/ca.crt" "$tmp/server.crt" "$tmp/server.pin"
mv "$tmp/ca.key" "$tmp/ca.crt" "$tmp/server.key" "$tmp/server.crt" "$tmp/server.pin" .
