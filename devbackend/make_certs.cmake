# Makes a development CA and a server certificate signed by it, for the names in
# names.txt. Run at build time; the keys stay in the build tree.
#   cmake -DOPENSSL=... -DDIR=... -P make_certs.cmake
file(READ ${DIR}/names.txt SAN)
string(STRIP "${SAN}" SAN)
file(WRITE ${DIR}/ca.cnf
  "[req]\ndistinguished_name=dn\nprompt=no\nx509_extensions=v3\n[dn]\nO=Kestrune Development\nCN=Kestrune Development CA\n[v3]\nbasicConstraints=critical,CA:TRUE,pathlen:0\nkeyUsage=critical,keyCertSign,cRLSign\nsubjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid:always\n")
file(WRITE ${DIR}/server.ext
  "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid,issuer\nsubjectAltName=${SAN}\n")

function(run)
  execute_process(COMMAND ${OPENSSL} ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl ${ARGN} failed: ${err}")
  endif()
endfunction()

run(ecparam -name prime256v1 -genkey -noout -out ${DIR}/ca.key)
run(req -new -x509 -config ${DIR}/ca.cnf -key ${DIR}/ca.key -sha256 -days 3650 -out ${DIR}/ca.pem)
run(ecparam -name prime256v1 -genkey -noout -out ${DIR}/server.key)
run(req -new -key ${DIR}/server.key -subj "/O=Kestrune Development/CN=localhost" -out ${DIR}/server.csr)
run(x509 -req -in ${DIR}/server.csr -CA ${DIR}/ca.pem -CAkey ${DIR}/ca.key -CAcreateserial
    -days 825 -sha256 -extfile ${DIR}/server.ext -out ${DIR}/server.pem)
file(CHMOD ${DIR}/server.key PERMISSIONS OWNER_READ OWNER_WRITE)
# Nothing is signed after this: the CA key goes.
file(REMOVE ${DIR}/server.csr ${DIR}/ca.cnf ${DIR}/server.ext ${DIR}/ca.srl ${DIR}/ca.key)
